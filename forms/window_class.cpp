// The framework's own window classes.
#include "forms/window_class.h"

#include "platform/text_code_page.h"

namespace orvanel {

// The lookup by name comes first, so a second call with the same name changes nothing: the
// procedure, brush and icon of the first registration stay.
void RegisterWindowClassOnce(HINSTANCE module, const WindowClass& windowClass) {
    const std::wstring name = WideText(windowClass.name);
    WNDCLASSEXW registered = {};
    registered.cbSize = sizeof registered;
    if (::GetClassInfoExW(module, name.c_str(), &registered)) return;
    // Cleared again after the lookup, so that fields not set below, such as style and cbClsExtra,
    // are zero.
    registered = {};
    registered.cbSize = sizeof registered;
    registered.lpfnWndProc = windowClass.procedure;
    registered.cbWndExtra = windowClass.windowExtraBytes;
    registered.hInstance = module;
    registered.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    registered.hbrBackground = windowClass.background;
    registered.lpszClassName = name.c_str();
    if (windowClass.iconName) registered.hIcon = ::LoadIconA(module, windowClass.iconName);
    ::RegisterClassExW(&registered);
}

LRESULT SelfPaintingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               void (*paint)(HWND, HDC)) {
    switch (message) {
    // Nonzero reports the background as erased, so paint must cover the whole area or old pixels
    // stay visible.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT painting;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        HDC dc = ::BeginPaint(window, &painting);
        paint(window, dc);
        ::EndPaint(window, &painting);
        return 0;
    }
    // The sender supplies and keeps the DC, so there is no BeginPaint or EndPaint here.
    case WM_PRINTCLIENT: paint(window, reinterpret_cast<HDC>(wParam)); return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void FillWithParentBackground(HWND window, HDC dc, const RECT& area) {
    // The class may hold a brush handle or a system colour index plus one, such as 16 for
    // COLOR_BTNFACE (15); FillRect takes both.
    auto parentBrush =
        reinterpret_cast<HBRUSH>(::GetClassLongPtrA(::GetParent(window), GCLP_HBRBACKGROUND));
    ::FillRect(dc, &area, parentBrush ? parentBrush : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

} // namespace orvanel

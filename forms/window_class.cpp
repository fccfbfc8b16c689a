// The framework's own window classes.
#include "forms/window_class.h"

namespace orvanel {

// Registers window classes on demand and gives self-painting windows shared message handling and a
// parent-coloured fill. Classes are looked up by name, so the first registration of a name in a
// module stays in force.
void RegisterWindowClassOnce(HINSTANCE module, const WindowClass& windowClass) {
    WNDCLASSEXA registered = {};
    registered.cbSize = sizeof registered;
    if (::GetClassInfoExA(module, windowClass.name, &registered)) return;
    registered = {};
    registered.cbSize = sizeof registered;
    registered.lpfnWndProc = windowClass.procedure;
    registered.cbWndExtra = windowClass.windowExtraBytes;
    registered.hInstance = module;
    registered.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    registered.hbrBackground = windowClass.background;
    registered.lpszClassName = windowClass.name;
    if (windowClass.iconName) registered.hIcon = ::LoadIconA(module, windowClass.iconName);
    ::RegisterClassExA(&registered);
}

LRESULT SelfPaintingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               void (*paint)(HWND, HDC)) {
    switch (message) {
    // Claiming the erase is done avoids flicker, but paint must then cover the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT painting;
        // BeginPaint validates the update region; without it WM_PAINT would keep coming.
        HDC dc = ::BeginPaint(window, &painting);
        paint(window, dc);
        ::EndPaint(window, &painting);
        return 0;
    }
    // The caller supplies the device context here, so BeginPaint has no part.
    case WM_PRINTCLIENT: paint(window, reinterpret_cast<HDC>(wParam)); return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A class background may be a brush or a system colour index plus one; FillRect takes either, so
// COLOR_BTNFACE (15) is passed as 16.
void FillWithParentBackground(HWND window, HDC dc, const RECT& area) {
    auto parentBrush =
        reinterpret_cast<HBRUSH>(::GetClassLongPtrA(::GetParent(window), GCLP_HBRBACKGROUND));
    ::FillRect(dc, &area, parentBrush ? parentBrush : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

} // namespace orvanel

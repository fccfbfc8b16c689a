// A picture control that stretches its bitmap over the whole control.
#include "forms/image.h"

#include "forms/window_class.h"

namespace orvanel {

namespace {

constexpr char kImageClass[] = "TImage";
constexpr int kBitmapSlot = 0;

void PaintImage(HWND window, HDC dc) {
    RECT area = {};
    ::GetClientRect(window, &area);
    auto bitmap = reinterpret_cast<HBITMAP>(::GetWindowLongPtrA(window, kBitmapSlot));
    BITMAP size = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof size, &size)) {
        auto parentBrush =
            reinterpret_cast<HBRUSH>(::GetClassLongPtrA(::GetParent(window), GCLP_HBRBACKGROUND));
        ::FillRect(dc, &area,
                   parentBrush ? parentBrush : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        return;
    }
    DeleteDCOnExit source(::CreateCompatibleDC(dc));
    RestoreSelectionOnExit selected(source.Get(), bitmap);
    const int previousMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, 0, 0, area.right, area.bottom, source.Get(), 0, 0, size.bmWidth, size.bmHeight,
                 SRCCOPY);
    ::SetStretchBltMode(dc, previousMode);
}

LRESULT CALLBACK ImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1; // painting covers the whole control
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(window, &paint);
        PaintImage(window, dc);
        ::EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: PaintImage(window, reinterpret_cast<HDC>(wParam)); return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

Image::~Image() {
    // The window may outlive this object by a moment (its form destroys it): it must not paint
    // a deleted bitmap.
    if (handle_ && ::IsWindow(handle_)) ::SetWindowLongPtrA(handle_, kBitmapSlot, 0);
}

void Image::Create(Form& form, HWND parent, const Bounds& bounds) {
    RegisterWindowClassOnce(::GetModuleHandleA(nullptr),
                            WindowClass{kImageClass, ImageProc, sizeof(LONG_PTR)});
    CreateChild(form, parent, kImageClass, std::string(), 0, 0, bounds);
}

void Image::SetBitmap(DeleteBitmapOnExit bitmap) {
    bitmap_ = std::move(bitmap);
    ::SetWindowLongPtrA(handle_, kBitmapSlot, reinterpret_cast<LONG_PTR>(bitmap_.Get()));
    ::InvalidateRect(handle_, nullptr, FALSE);
}

} // namespace orvanel

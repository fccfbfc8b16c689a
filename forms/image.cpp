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
        FillWithParentBackground(window, dc, area);
        return;
    }
    DeleteDCOnExit source(::CreateCompatibleDC(dc));
    RestoreSelectionOnExit selected(source.Get(), bitmap);
    const int previousMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, 0, 0, area.right, area.bottom, source.Get(), 0, 0, size.bmWidth, size.bmHeight,
                 SRCCOPY);
    ::SetStretchBltMode(dc, previousMode);
}

// Painting covers the whole control.
LRESULT CALLBACK ImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SelfPaintingWindowProc(window, message, wParam, lParam, PaintImage);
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

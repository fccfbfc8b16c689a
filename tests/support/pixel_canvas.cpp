// A 32-bit memory bitmap that tests draw into and read back.
#include "support/pixel_canvas.h"

#include <stdexcept>

namespace orvanel::test {

// Draws through GDI into a 32-bit memory bitmap and reads the same memory back directly. The
// constructor makes the bitmap, keeps it selected in the memory context and fills it with one
// colour. Whatever is then drawn through that context, by a test or by a window printing itself,
// lands in bits_, where At finds it.
PixelCanvas::PixelCanvas(int width, int height, COLORREF fill)
    : width_(width), height_(height), dc_(::CreateCompatibleDC(nullptr)) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, so At can use y as it is.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc_ || !bitmap_ || !bits) throw std::runtime_error("cannot make a canvas");
    bits_ = static_cast<const unsigned char*>(bits);
    selection_.emplace(dc_.Get(), bitmap_.Get());
    const ReleasedOnExit<HBRUSH, ::DeleteObject> brush(::CreateSolidBrush(fill));
    RECT all = {0, 0, width, height};
    ::FillRect(dc_.Get(), &all, brush.Get());
}

COLORREF PixelCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("outside the canvas");
    ::GdiFlush();
    // Rows of 4-byte pixels need no padding. With width 10, pixel (2, 1) starts at byte (1 * 10 +
    // 2) * 4 = 48, its bytes in the order blue, green, red.
    const unsigned char* pixel = bits_ + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

void PixelCanvas::PrintClient(HWND window) {
    ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.Get()),
                   PRF_CLIENT | PRF_ERASEBKGND);
}

} // namespace orvanel::test

// The 96-dpi design scaled to the display, and the design font.
#include "forms/design_scale.h"

#include "platform/handles.h"

namespace orvanel {

namespace {
// Scales 96-dpi design lengths by the screen's vertical dpi, which is read on first use and then
// kept; 96 is used when it cannot be read.
int DisplayDpi() {
    static const int dpi = [] {
        ReleaseDCOnExit screen(nullptr);
        const int measured = screen.Get() ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
        return measured > 0 ? measured : 96;
    }();
    return dpi;
}
} // namespace

int Scaled(int designPixels) {
    return ::MulDiv(designPixels, DisplayDpi(), 96);
}

HFONT CreateDesignFont(const char* face) {
    // A negative height selects character height, not cell height: at 144 dpi it is -18.
    return ::CreateFontA(-Scaled(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, face);
}

} // namespace orvanel

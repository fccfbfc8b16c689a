// The 96-dpi design scaled to the display, and the design font.
#include "forms/design_scale.h"

#include "platform/handles.h"
#include "platform/text_code_page.h"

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

HFONT CreateDesignFont(const char* face, BYTE charSet, int height) {
    const int scaled = height < 0 ? -Scaled(-height) : Scaled(height);
    return ::CreateFontW(scaled, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charSet,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, WideText(face).c_str());
}

} // namespace orvanel

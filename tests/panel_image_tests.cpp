// The panel's bevels and face, and the image control's stretching.
#include "forms/form.h"
#include "forms/image.h"
#include "forms/panel.h"
#include "support/pixel_canvas.h"
#include "ui/form_look.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The form is never shown; the tests have its controls paint into a canvas instead. The panel and
// image are members, so they exist before the constructor's body calls CreateForm.
class HostForm : public Form {
public:
    HostForm() {
        CreateForm("TPanelHost", "host", WS_OVERLAPPEDWINDOW, 0, Bounds{0, 0, 400, 300}, nullptr,
                   nullptr, kProgramLook);
    }
    Panel panel;
    Image image;

protected:
    void CreateControls() override {
        // The panel comes first, because the image is created as a child of its window and is
        // placed relative to it.
        panel.Create(*this, Handle(), Bounds{8, 8, 223, 129}, BDR_SUNKENOUTER | BDR_RAISEDINNER);
        image.Create(*this, panel.Handle(), Bounds{8, 8, 65, 57});
    }
};

// A 2 x 2 bitmap: red, green on top; blue, yellow below.
DeleteBitmapOnExit FourColourBitmap() {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2;
    // A negative height stores the rows from the top down, so the first two pixels are the upper
    // row.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    DeleteBitmapOnExit bitmap(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // These are 0xRRGGBB, the reverse of a COLORREF: red is 0xFF0000 here but RGB(255, 0, 0) is
    // 0x0000FF. At 32 bits a pixel the rows need no padding, so four values fill the bitmap.
    const DWORD pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    std::copy(pixels, pixels + 4, static_cast<DWORD*>(bits));
    return bitmap;
}

} // namespace

TEST(Panel, DrawsALoweredOuterAndARaisedInnerBevelAroundAFaceOfItsParentsColour) {
    HostForm host;
    PixelCanvas canvas(223, 129);
    canvas.PrintClient(host.panel.Handle());
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // If the system colours were equal, the checks below could not tell a raised edge from a
    // lowered one.
    ASSERT_NE(shadow, highlight);
    // A lowered edge is dark at the top left and light at the bottom right. The raised edge one
    // pixel further in is the other way round.
    EXPECT_EQ(canvas.At(0, 0), shadow);
    EXPECT_EQ(canvas.At(222, 128), highlight);
    EXPECT_EQ(canvas.At(1, 1), highlight);
    EXPECT_EQ(canvas.At(221, 127), shadow);
    // The image covers 8..72 by 8..64 of the panel, so this point is bare face.
    EXPECT_EQ(canvas.At(150, 100), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(::GetWindowLongA(host.panel.Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0)
        << "dialog keys reach the controls inside";
}

TEST(Image, StretchesItsBitmapOverTheWholeControl) {
    HostForm host;
    host.image.SetBitmap(FourColourBitmap());
    PixelCanvas canvas(65, 57);
    canvas.PrintClient(host.image.Handle());
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    // The colours meet at 32.5 across and 28.5 down. This point and 34,30 lie just either side,
    // leaving out the pixels where rounding decides.
    EXPECT_EQ(canvas.At(31, 27), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(64, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(0, 56), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(34, 30), RGB(255, 255, 0));
    EXPECT_EQ(canvas.At(64, 56), RGB(255, 255, 0));
}

TEST(Image, WithoutABitmapShowsItsParentsColour) {
    HostForm host;
    PixelCanvas canvas(65, 57);
    canvas.PrintClient(host.image.Handle());
    EXPECT_EQ(canvas.At(32, 28), ::GetSysColor(COLOR_BTNFACE));
}

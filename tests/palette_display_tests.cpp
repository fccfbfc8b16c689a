// Orvanel.exe on a palette display of 8 bits per pixel (tests/on_a_screen_of_its_own.sh gives
// the suite one, under Windows 7 and 10): the converted bitmap takes the display's 8 bits, while
// the logon pictures keep the photo's full colours, not the palette's dithered ones.
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen_fixture.h"
#include "picture/jpeg_encoder.h"
#include "platform/handles.h"
#include "support/composed_screen.h"
#include "support/jpeg_making.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "support/turned_picture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Runs the program on a photo of smooth ramps and checks the two pictures it leaves. The display
// and the logon screen kind are asserted first, as the expected results depend on them; then the
// layout and the background are set, which has to precede Run. The bitmap's depth is read from its
// header, and the logon picture is compared with the photo laid on the background.
constexpr std::uint32_t kScreenWidth = 1024;
constexpr std::uint32_t kScreenHeight = 768;
constexpr std::uint32_t kPhotoWidth = 800;
constexpr std::uint32_t kPhotoHeight = 600;
constexpr Colour kBackground{30, 60, 90};

// Smooth ramps of every colour: 236 palette colours can show them only dithered.
RgbImage ColourRamps() {
    RgbImage photo;
    photo.width = kPhotoWidth;
    photo.height = kPhotoHeight;
    photo.pixels.resize(std::size_t{photo.width} * photo.height * 3);
    for (std::uint32_t y = 0; y < photo.height; ++y) {
        for (std::uint32_t x = 0; x < photo.width; ++x) {
            unsigned char* pixel = photo.Row(y) + std::size_t{x} * 3;
            // Red runs from 0 at the left edge to 255 at x = 799 and green likewise downwards;
            // blue follows the diagonal, (799 + 599) * 255 / 1398 = 255 in the last corner.
            pixel[0] = static_cast<unsigned char>(x * 255 / (kPhotoWidth - 1));
            pixel[1] = static_cast<unsigned char>(y * 255 / (kPhotoHeight - 1));
            pixel[2] = static_cast<unsigned char>((x + y) * 255 / (kPhotoWidth + kPhotoHeight - 2));
        }
    }
    return photo;
}

std::string ConvertedBitmap() {
    // Cuts the four characters of the extension: the bitmap lies beside the program under its
    // name.
    return kExe.substr(0, kExe.size() - 4) + ".bmp";
}

class PaletteDisplay : public LogonScreen {};

TEST_F(PaletteDisplay, TheBitmapTakesThePaletteAndTheLogonPictureTheFullColours) {
    {
        const ReleaseDCOnExit screen(nullptr);
        ASSERT_EQ(::GetDeviceCaps(screen.Get(), BITSPIXEL), 8) << "not a palette display";
        ASSERT_NE(::GetDeviceCaps(screen.Get(), RASTERCAPS) & RC_PALETTE, 0);
    }
    ASSERT_EQ(::GetSystemMetrics(SM_CXSCREEN), static_cast<int>(kScreenWidth));
    ASSERT_EQ(::GetSystemMetrics(SM_CYSCREEN), static_cast<int>(kScreenHeight));
    ASSERT_TRUE(kind == LogonScreenKind::OemBackground ||
                kind == LogonScreenKind::PersonalizationCsp)
        << "runs under Windows 7 and 10";

    const Bytes jpeg = EncodeJpeg(ColourRamps(), 95, ChromaSampling::Full);
    const std::string photo = folder.File("ramps.jpg");
    WriteBytes(photo, jpeg);
    SetClassicLayout(ClassicLayout{false, false, std::nullopt});
    SetLogonBackgroundColour(kBackground);
    Run(photo);

    const Bytes bitmap = ReadBytes(ConvertedBitmap());
    // A 14-byte file header and a 40-byte info header; the depth is at offset 28, low byte first.
    ASSERT_GE(bitmap.size(), 54u);
    EXPECT_EQ(bitmap[28] | bitmap[29] << 8, 8) << "the bitmap's bits per pixel";

    const RgbImage shown = DecodedRgb(ReadBytes(LogonPictureOf(kind)));
    ASSERT_EQ(shown.width, kScreenWidth);
    ASSERT_EQ(shown.height, kScreenHeight);
    // The photo keeps its size, with margins of (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84
    // pixels. The reference is the decoded JPEG, not the ramps, so the first encoding's loss does
    // not count.
    EXPECT_GE(Psnr(shown,
                   CentredOnBackground(DecodedRgb(jpeg), kScreenWidth, kScreenHeight, kBackground)),
              40.0);
}

} // namespace

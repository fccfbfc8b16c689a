// Orvanel.exe on a palette display of 8 bits per pixel (tests/on_a_palette_display.sh gives the
// suite one, under Windows 7 and 10): the converted bitmap takes the display's 8 bits, while the
// logon pictures keep the photo's full colours, not the palette's dithered ones.
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen_fixture.h"
#include "picture/jpeg_encoder.h"
#include "platform/handles.h"
#include "support/jpeg_making.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "support/turned_picture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

using namespace orvanel;
using namespace orvanel::test;

namespace {

constexpr std::uint32_t kScreenWidth = 1024;
constexpr std::uint32_t kScreenHeight = 768;
constexpr std::uint32_t kPhotoWidth = 800;
constexpr std::uint32_t kPhotoHeight = 600;
constexpr unsigned char kBackground[3] = {30, 60, 90};

// Smooth ramps of every colour: 236 palette colours can show them only dithered.
RgbImage ColourRamps() {
    RgbImage photo;
    photo.width = kPhotoWidth;
    photo.height = kPhotoHeight;
    photo.pixels.resize(std::size_t{photo.width} * photo.height * 3);
    for (std::uint32_t y = 0; y < photo.height; ++y) {
        for (std::uint32_t x = 0; x < photo.width; ++x) {
            unsigned char* pixel = photo.Row(y) + std::size_t{x} * 3;
            pixel[0] = static_cast<unsigned char>(x * 255 / (kPhotoWidth - 1));
            pixel[1] = static_cast<unsigned char>(y * 255 / (kPhotoHeight - 1));
            pixel[2] = static_cast<unsigned char>((x + y) * 255 / (kPhotoWidth + kPhotoHeight - 2));
        }
    }
    return photo;
}

// The screen the logon screen shows for the photo centred at its own size: the logon desktop's
// background colour around the photo as decoded in full colour.
RgbImage CentredOnTheBackground(const RgbImage& photo) {
    RgbImage screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.pixels.resize(std::size_t{screen.width} * screen.height * 3);
    for (std::size_t at = 0; at < screen.pixels.size(); at += 3)
        std::copy_n(kBackground, 3, &screen.pixels[at]);
    const std::uint32_t left = (kScreenWidth - photo.width) / 2;
    const std::uint32_t top = (kScreenHeight - photo.height) / 2;
    for (std::uint32_t y = 0; y < photo.height; ++y)
        std::copy_n(photo.Row(y), std::size_t{photo.width} * 3, screen.Row(top + y) + left * 3);
    return screen;
}

std::string ConvertedBitmap() {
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
    SetStringValue(HKEY_USERS, kLogonColoursKey, "Background",
                   std::to_string(kBackground[0]) + " " + std::to_string(kBackground[1]) + " " +
                       std::to_string(kBackground[2]));
    Run(photo);

    const Bytes bitmap = ReadBytes(ConvertedBitmap());
    ASSERT_GE(bitmap.size(), 54u);
    EXPECT_EQ(bitmap[28] | bitmap[29] << 8, 8) << "the bitmap's bits per pixel";

    const RgbImage shown =
        DecodedRgb(ReadBytes(kind == LogonScreenKind::OemBackground ? OemPicture() : OwnPicture()));
    ASSERT_EQ(shown.width, kScreenWidth);
    ASSERT_EQ(shown.height, kScreenHeight);
    EXPECT_GE(Psnr(shown, CentredOnTheBackground(DecodedRgb(jpeg))), 40.0);
}

} // namespace

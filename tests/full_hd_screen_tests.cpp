// Orvanel.exe on a screen of 1920 x 1080 (tests/on_a_screen_of_its_own.sh gives the suite one,
// under Windows 7 and 10): the logon pictures of the tiled yellow and navy checker and of a photo
// in each layout, measured as the logon screen shows them against screens composed here.
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen/logon_screen_picture.h"
#include "logon_screen_fixture.h"
#include "picture/jpeg_encoder.h"
#include "support/composed_screen.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"
#include "support/test_files.h"
#include "support/turned_picture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

using namespace orvanel;
using namespace orvanel::test;

namespace {

constexpr std::uint32_t kScreenWidth = 1920;
constexpr std::uint32_t kScreenHeight = 1080;
constexpr Colour kBackground{58, 110, 165};
// The quality the lock screen's canvas had at 4:2:0 before it was encoded in full colour.
constexpr int kEarlierLockScreenQuality = 95;
// How much worse than the earlier encoding a photo's logon picture may be.
constexpr double kPhotoLeeway = 0.5;

class FullHdScreen : public LogonScreen {
protected:
    void SetUp() override {
        ASSERT_EQ(::GetSystemMetrics(SM_CXSCREEN), static_cast<int>(kScreenWidth));
        ASSERT_EQ(::GetSystemMetrics(SM_CYSCREEN), static_cast<int>(kScreenHeight));
        ASSERT_TRUE(kind == LogonScreenKind::OemBackground ||
                    kind == LogonScreenKind::PersonalizationCsp)
            << "runs under Windows 7 and 10";
        SetLogonBackgroundColour(kBackground);
    }

    const char* WindowsName() const {
        return kind == LogonScreenKind::OemBackground ? "Windows 7" : "Windows 10";
    }

    // The PSNR against reference of what the logon screen shows of a file written for it:
    // Windows 7 stretches a picture smaller than the screen back to its size, Windows 10 covers
    // the screen with a stretched picture itself and shows any other at its own size.
    double PsnrAsShown(const Bytes& written, bool stretched, const RgbImage& reference) const {
        const RgbImage decoded = DecodedRgb(written);
        if (kind == LogonScreenKind::OemBackground) {
            EXPECT_LT(written.size(), kOemBackgroundLimit);
            EXPECT_EQ(std::uint64_t{decoded.width} * kScreenHeight,
                      std::uint64_t{decoded.height} * kScreenWidth)
                << "a canvas of the screen's shape";
            return ShownPsnr(EncodedPicture{written}, reference);
        }
        if (stretched)
            return Psnr(CoverFromImage(decoded, {kScreenWidth, kScreenHeight}), reference);
        EXPECT_EQ(decoded.width, kScreenWidth);
        EXPECT_EQ(decoded.height, kScreenHeight);
        if (decoded.width != kScreenWidth || decoded.height != kScreenHeight) return 0;
        return Psnr(decoded, reference);
    }

    // The file the earlier encoding wrote for the canvas: on Windows 7 the 4:2:0 canvas made
    // smaller until it keeps quality 70, on 10 the canvas at 4:2:0 and the quality of then, and a
    // stretched JPEG copied as it is.
    Bytes EarlierEncoding(const RgbImage& canvas, const Bytes& jpeg, bool stretched) const {
        if (kind == LogonScreenKind::OemBackground) {
            return EncodeShrunkToKeepQuality(canvas, kOemBackgroundLimit).value().bytes;
        }
        if (stretched) return jpeg;
        return EncodeJpeg(canvas, kEarlierLockScreenQuality, ChromaSampling::Quarter);
    }
};

TEST_F(FullHdScreen, TheTiledCheckerKeepsItsColourEdges) {
    const RgbImage tile = ApplyTiledChecker();
    const double psnr = PsnrAsShown(ReadBytes(LogonPictureOf(kind)), false,
                                    TiledOver(tile, kScreenWidth, kScreenHeight));
    std::printf("%s, the tiled checker: %.2f dB\n", WindowsName(), psnr);
    EXPECT_GE(psnr, TiledCheckerLeastPsnr(kind));
}

TEST_F(FullHdScreen, APhotoInEachLayoutIsNoFartherThanTheEarlierEncodingGave) {
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    const Bytes jpeg = ReadBytes(photo);
    const RgbImage decoded = DecodedRgb(jpeg);
    const struct Case {
        const char* name;
        ClassicLayout layout;
        RgbImage screen;
    } cases[] = {
        {"centred", ClassicLayout{false, false, std::nullopt},
         CentredOnBackground(decoded, kScreenWidth, kScreenHeight, kBackground)},
        {"at 100, 50", ClassicLayout{false, false, std::pair{"100", "50"}},
         PlacedOnBackground(decoded, kScreenWidth, kScreenHeight, 100, 50, kBackground)},
        {"tiled", ClassicLayout{true, false, std::nullopt},
         TiledOver(decoded, kScreenWidth, kScreenHeight)},
        {"stretched", kStretched, CoverFromImage(decoded, {kScreenWidth, kScreenHeight})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClassicLayout(c.layout);
        Run(photo);
        const double psnr =
            PsnrAsShown(ReadBytes(LogonPictureOf(kind)), c.layout.stretched, c.screen);
        const double earlier = PsnrAsShown(EarlierEncoding(c.screen, jpeg, c.layout.stretched),
                                           c.layout.stretched, c.screen);
        std::printf("%s, the photo %s: %.2f dB, the earlier encoding %.2f dB\n", WindowsName(),
                    c.name, psnr, earlier);
        EXPECT_GE(psnr, earlier - kPhotoLeeway);
    }
}

} // namespace

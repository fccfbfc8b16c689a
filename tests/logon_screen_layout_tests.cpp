// The picture on the newer logon screens laid out as the classic logon values lay it out:
// centred at its own size on the logon desktop's background colour, at the top-left position,
// tiled from the origin, and cropped when larger than the screen.
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen_fixture.h"
#include "picture/jpeg_encoder.h"
#include "support/composed_screen.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "support/turned_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

const Colour kBackground{58, 110, 165};
const Colour kGray{128, 128, 128};
const Colour kRed{230, 20, 20};
const Colour kGreen{20, 220, 20};
const Colour kBlue{20, 20, 230};

bool Near(const unsigned char* pixel, Colour colour, int tolerance = 24) {
    return std::abs(pixel[0] - colour.red) <= tolerance &&
           std::abs(pixel[1] - colour.green) <= tolerance &&
           std::abs(pixel[2] - colour.blue) <= tolerance;
}

// The first and last index along a line where is(pixel) holds; first > last when nowhere.
template <typename Is>
std::pair<int, int> RunOf(const RgbImage& screen, bool across, std::uint32_t at, Is is) {
    const int length = static_cast<int>(across ? screen.width : screen.height);
    int first = length;
    int last = -1;
    for (int i = 0; i < length; ++i) {
        const unsigned char* pixel = across ? screen.Row(at) + i * 3 : screen.Row(i) + at * 3;
        if (is(pixel)) {
            first = std::min(first, i);
            last = i;
        }
    }
    return {first, last};
}

class LogonScreenLayout : public LogonScreen {
protected:
    void SetUp() override {
        if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "the classic desktop lays it out";
        ASSERT_EQ(::GetSystemMetrics(SM_CXSCREEN), 1024);
        ASSERT_EQ(::GetSystemMetrics(SM_CYSCREEN), 768);
        SetLogonBackgroundColour(kBackground);
    }

    // The picture the running Windows' logon screen shows, decoded.
    RgbImage Shown() const {
        const std::vector<unsigned char> written = ReadBytes(LogonPictureOf(kind));
        if (kind == LogonScreenKind::OemBackground) {
            EXPECT_LT(written.size(), 256000u);
        }
        return DecodedRgb(written);
    }

    // The marked 200 x 100 picture (MarkedPicture) as a BMP and as a JPEG.
    std::vector<std::string> SmallMarkedPictures() {
        const RgbImage marked = MarkedPicture(100);
        const std::string bitmap = folder.File("small.bmp");
        WriteBytes(bitmap, BmpFileOf(marked));
        const std::string jpeg = folder.File("small.jpg");
        WriteBytes(jpeg, EncodeJpeg(marked, 95, ChromaSampling::Quarter));
        return {bitmap, jpeg};
    }

    // The small marked picture at its own size with its top-left at left, top, and the
    // background colour around it.
    void ExpectSmallPictureAt(const RgbImage& screen, int left, int top) {
        ASSERT_EQ(screen.width, 1024u);
        ASSERT_EQ(screen.height, 768u);
        const auto notBackground = [](const unsigned char* pixel) {
            return !Near(pixel, kBackground, 30);
        };
        const auto [pictureLeft, pictureRight] =
            RunOf(screen, true, static_cast<std::uint32_t>(top + 50), notBackground);
        const auto [pictureTop, pictureBottom] =
            RunOf(screen, false, static_cast<std::uint32_t>(left + 100), notBackground);
        EXPECT_NEAR(pictureLeft, left, 1);
        EXPECT_NEAR(pictureRight, left + 199, 1);
        EXPECT_NEAR(pictureTop, top, 1);
        EXPECT_NEAR(pictureBottom, top + 99, 1);
        // The red square: 50 x 50 at the picture's centre, not scaled.
        const auto red = [](const unsigned char* pixel) { return Near(pixel, kRed, 40); };
        const auto [redLeft, redRight] =
            RunOf(screen, true, static_cast<std::uint32_t>(top + 50), red);
        const auto [redTop, redBottom] =
            RunOf(screen, false, static_cast<std::uint32_t>(left + 100), red);
        EXPECT_NEAR(redLeft, left + 75, 1);
        EXPECT_NEAR(redRight, left + 124, 1);
        EXPECT_NEAR(redTop, top + 25, 1);
        EXPECT_NEAR(redBottom, top + 74, 1);
        // The background colour on every side, and in the corners.
        for (const auto& [x, y] : {std::pair{2, 2},
                                   {1021, 2},
                                   {2, 765},
                                   {1021, 765},
                                   {left - 4, top + 50},
                                   {left + 204, top + 50},
                                   {left + 100, top - 4},
                                   {left + 100, top + 104}}) {
            if (x < 0 || y < 0 || x > 1023 || y > 767) continue;
            EXPECT_TRUE(Near(screen.Row(y) + x * 3, kBackground, 8)) << x << "," << y;
        }
    }
};

TEST_F(LogonScreenLayout, ASmallPictureCentredSitsAtTheExactCentreOnTheBackgroundColour) {
    SetClassicLayout(ClassicLayout{false, false, std::nullopt});
    for (const std::string& picture : SmallMarkedPictures()) {
        SCOPED_TRACE(picture);
        Run(picture);
        ExpectSmallPictureAt(Shown(), (1024 - 200) / 2, (768 - 100) / 2);
    }
}

TEST_F(LogonScreenLayout, ASmallPictureAtTheTopLeftPositionSitsThere) {
    SetClassicLayout(ClassicLayout{false, false, std::pair{"100", "50"}});
    for (const std::string& picture : SmallMarkedPictures()) {
        SCOPED_TRACE(picture);
        Run(picture);
        ExpectSmallPictureAt(Shown(), 100, 50);
    }
}

TEST_F(LogonScreenLayout, ABackgroundColourThatCannotBeReadIsBlack) {
    SetClassicLayout(ClassicLayout{false, false, std::nullopt});
    const std::string bitmap = folder.File("small.bmp");
    WriteBytes(bitmap, BmpFileOf(MarkedPicture(100)));
    for (const bool present : {false, true}) {
        if (present) {
            SetStringValue(HKEY_USERS, kLogonColoursKey, "Background", "red");
        } else {
            DeleteRawValue(HKEY_USERS, kLogonColoursKey, "Background");
        }
        Run(bitmap);
        const RgbImage shown = Shown();
        ASSERT_EQ(shown.width, 1024u);
        ASSERT_EQ(shown.height, 768u);
        EXPECT_TRUE(Near(shown.Row(10) + 10 * 3, Colour{0, 0, 0}, 6)) << present;
        EXPECT_TRUE(Near(shown.Row(384) + 512 * 3, kRed, 40)) << present;
    }
}

TEST_F(LogonScreenLayout, ATiledCheckerKeepsItsColourEdgesSharp) {
    const RgbImage tile = ApplyTiledChecker();
    const RgbImage shown = Shown();
    ASSERT_EQ(shown.width, 1024u);
    ASSERT_EQ(shown.height, 768u);
    EXPECT_GE(Psnr(shown, TiledOver(tile, 1024, 768)), TiledCheckerLeastPsnr(kind));
}

// A 64 x 48 tile, gray with a red 8 x 8 square at its top-left: the squares show the period and
// where the tiling starts.
TEST_F(LogonScreenLayout, ATiledPictureRepeatsWithItsPeriodFromTheOrigin) {
    RgbImage tile = SolidPicture(64, 48, kGray);
    Fill(tile, 0, 0, 8, 8, kRed);
    const std::string bitmap = folder.File("tile.bmp");
    WriteBytes(bitmap, BmpFileOf(tile));
    struct Case {
        ClassicLayout layout;
        int phaseX, phaseY;
    };
    const Case cases[] = {
        {ClassicLayout{true, false, std::nullopt}, 0, 0},
        {ClassicLayout{true, false, std::pair{"10", "5"}}, 10, 5},
        {ClassicLayout{true, false, std::pair{"-20", "100"}}, 44, 4},
        {ClassicLayout{true, true, std::pair{"10", "5"}}, 10, 5}, // tiling wins over stretching
    };
    const auto red = [](const unsigned char* pixel) { return Near(pixel, kRed, 40); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phaseX) + "," + std::to_string(c.phaseY) +
                     (c.layout.stretched ? " stretched" : ""));
        SetClassicLayout(c.layout);
        Run(bitmap);
        const RgbImage shown = Shown();
        ASSERT_EQ(shown.width, 1024u);
        ASSERT_EQ(shown.height, 768u);
        // Along a row through the squares and a column through them: a red run of 8 at each
        // period, and nothing red between.
        for (const bool across : {true, false}) {
            const int period = across ? 64 : 48;
            const int phase = across ? c.phaseX : c.phaseY;
            const int length = across ? 1024 : 768;
            const std::uint32_t line =
                static_cast<std::uint32_t>((across ? c.phaseY : c.phaseX) + 4);
            for (int i = 2; i < length - 2; ++i) {
                const unsigned char* pixel =
                    across ? shown.Row(line) + i * 3 : shown.Row(i) + line * 3;
                const int inTile = ((i - phase) % period + period) % period;
                if (inTile >= 1 && inTile <= 6) {
                    EXPECT_TRUE(red(pixel)) << (across ? "column " : "row ") << i;
                } else if (inTile >= 9 && inTile <= period - 2) {
                    EXPECT_TRUE(Near(pixel, kGray, 24)) << (across ? "column " : "row ") << i;
                }
            }
        }
    }
}

// A 1600 x 1000 picture on the 1024 x 768 screen: its middle shown pixel for pixel, 288 columns
// and 116 rows cropped on each side. A green square marks what must land at the screen's top-left,
// a 40 x 40 red one the centre, and blue the parts that must be cropped away.
TEST_F(LogonScreenLayout, APictureLargerThanTheScreenCentredIsCroppedNotScaled) {
    RgbImage large = SolidPicture(1600, 1000, kGray);
    Fill(large, 0, 0, 1600, 116, kBlue);
    Fill(large, 0, 884, 1600, 1000, kBlue);
    Fill(large, 0, 0, 288, 1000, kBlue);
    Fill(large, 1312, 0, 1600, 1000, kBlue);
    Fill(large, 288, 116, 328, 156, kGreen);
    Fill(large, 780, 480, 820, 520, kRed);
    const std::string bitmap = folder.File("large.bmp");
    WriteBytes(bitmap, BmpFileOf(large));
    const std::string jpeg = folder.File("large.jpg");
    WriteBytes(jpeg, EncodeJpeg(large, 95, ChromaSampling::Quarter));
    SetClassicLayout(ClassicLayout{false, false, std::nullopt});
    for (const std::string& picture : {bitmap, jpeg}) {
        SCOPED_TRACE(picture);
        Run(picture);
        const RgbImage shown = Shown();
        ASSERT_EQ(shown.width, 1024u);
        ASSERT_EQ(shown.height, 768u);
        const auto red = [](const unsigned char* pixel) { return Near(pixel, kRed, 40); };
        const auto [redLeft, redRight] = RunOf(shown, true, 384, red);
        const auto [redTop, redBottom] = RunOf(shown, false, 512, red);
        EXPECT_NEAR(redLeft, 492, 1);
        EXPECT_NEAR(redRight, 531, 1);
        EXPECT_NEAR(redTop, 364, 1);
        EXPECT_NEAR(redBottom, 403, 1);
        const auto green = [](const unsigned char* pixel) { return Near(pixel, kGreen, 40); };
        const auto [greenLeft, greenRight] = RunOf(shown, true, 20, green);
        EXPECT_LE(greenLeft, 1);
        EXPECT_NEAR(greenRight, 39, 1);
        for (std::uint32_t y = 0; y < 768; y += 7) {
            for (const std::uint32_t x : {1u, 1022u}) {
                ASSERT_FALSE(Near(shown.Row(y) + x * 3, kBlue, 60)) << x << "," << y;
            }
        }
        for (std::uint32_t x = 0; x < 1024; x += 7) {
            for (const std::uint32_t y : {1u, 766u}) {
                ASSERT_FALSE(Near(shown.Row(y) + x * 3, kBlue, 60)) << x << "," << y;
            }
        }
    }
}

} // namespace

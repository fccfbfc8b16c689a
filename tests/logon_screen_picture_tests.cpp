// The version table of the logon screens and the preparation of their pictures: cover scaling
// of marked pictures, DCT scaling of JPEGs and the quality search under a byte limit.
#include "wallpaper/cover_resampler.h"
#include "wallpaper/jpeg_codec.h"
#include "wallpaper/logon_screen_kind.h"
#include "wallpaper/logon_screen_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace orvanel;

namespace {

TEST(LogonScreenKind, FollowsTheVersionTable) {
    struct Case {
        WindowsVersion version;
        LogonScreenKind kind;
    };
    const Case cases[] = {
        {{4, 0, 1381}, LogonScreenKind::ClassicOnly},
        {{5, 0, 2195}, LogonScreenKind::ClassicOnly},
        {{5, 1, 2600}, LogonScreenKind::ClassicOnly},
        {{5, 2, 3790}, LogonScreenKind::ClassicOnly},
        {{6, 0, 6002}, LogonScreenKind::ClassicOnly},
        {{6, 1, 7601}, LogonScreenKind::OemBackground},
        {{6, 2, 9200}, LogonScreenKind::LockScreenPolicy},
        {{6, 3, 9600}, LogonScreenKind::LockScreenPolicy},
        {{10, 0, 10240}, LogonScreenKind::LockScreenPolicy},
        {{10, 0, 14393}, LogonScreenKind::LockScreenPolicy},
        {{10, 0, 15062}, LogonScreenKind::LockScreenPolicy},
        {{10, 0, 15063}, LogonScreenKind::PersonalizationCsp},
        {{10, 0, 19045}, LogonScreenKind::PersonalizationCsp},
        {{10, 0, 22631}, LogonScreenKind::PersonalizationCsp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogonScreenKindFor(c.version), c.kind)
            << c.version.major << "." << c.version.minor << "." << c.version.build;
    }
}

TEST(CoverScale, IsTheSmallestEighthThatStillCoversTheScreen) {
    struct Case {
        std::uint32_t width, height, screenWidth, screenHeight;
        int eighths;
    };
    const Case cases[] = {
        {5640, 3172, 1920, 1080, 3}, // 2115 x 1190; 2/8 would give 1410 x 793
        {1920, 1080, 1920, 1080, 8}, {1000, 500, 1920, 1080, 8}, {8000, 8000, 1000, 1000, 1},
        {1600, 800, 400, 300, 3}, // the height decides: 2/8 gives 200 rows
        {1024, 768, 512, 384, 4}, // exactly half
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoverScaleInEighths(c.width, c.height, c.screenWidth, c.screenHeight), c.eighths)
            << c.width << "x" << c.height << " on " << c.screenWidth << "x" << c.screenHeight;
    }
}

struct Colour {
    int red, green, blue;
};
constexpr Colour kGray{128, 128, 128};
constexpr Colour kRed{230, 20, 20};
constexpr Colour kGreen{20, 220, 20};
constexpr Colour kBlue{20, 20, 230};

void Fill(RgbImage& picture, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
          Colour colour) {
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            unsigned char* pixel = picture.Row(y) + x * 3;
            pixel[0] = static_cast<unsigned char>(colour.red);
            pixel[1] = static_cast<unsigned char>(colour.green);
            pixel[2] = static_cast<unsigned char>(colour.blue);
        }
    }
}

// A picture twice as wide as high for a 4:3 screen: covering it shows the middle two thirds of
// its width. That middle part has green corners and a red centred square; the strips that
// must be cropped away are blue.
RgbImage MarkedPicture(std::uint32_t height) {
    RgbImage picture;
    picture.width = height * 2;
    picture.height = height;
    picture.pixels.assign(std::size_t{picture.width} * height * 3, 0);
    const std::uint32_t visibleFrom = height / 3;
    const std::uint32_t visibleTo = picture.width - height / 3;
    const std::uint32_t mark = height / 10;
    Fill(picture, 0, 0, picture.width, height, kGray);
    Fill(picture, 0, 0, visibleFrom, height, kBlue);
    Fill(picture, visibleTo, 0, picture.width, height, kBlue);
    for (const std::uint32_t x : {visibleFrom, visibleTo - mark}) {
        for (const std::uint32_t y : {0u, height - mark})
            Fill(picture, x, y, x + mark, y + mark, kGreen);
    }
    const std::uint32_t half = height / 4;
    Fill(picture, height - half, height / 2 - half, height + half, height / 2 + half, kRed);
    return picture;
}

bool Near(const unsigned char* pixel, Colour colour, int tolerance) {
    return std::abs(pixel[0] - colour.red) <= tolerance &&
           std::abs(pixel[1] - colour.green) <= tolerance &&
           std::abs(pixel[2] - colour.blue) <= tolerance;
}

// Checks a 4:3 screen picture made from MarkedPicture: green in every corner, no blue at the
// edges (from edgeInset columns in, as JPEG's chroma blurs the strips' border), and the red
// square centred and square.
void ExpectCoveredAsMarked(const RgbImage& screen, int tolerance, std::uint32_t edgeInset = 0) {
    const std::uint32_t w = screen.width;
    const std::uint32_t h = screen.height;
    const std::uint32_t inset = h / 40;
    for (const std::uint32_t x : {inset, w - 1 - inset}) {
        for (const std::uint32_t y : {inset, h - 1 - inset}) {
            EXPECT_TRUE(Near(screen.Row(y) + x * 3, kGreen, tolerance)) << x << "," << y;
        }
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        for (const std::uint32_t x : {edgeInset, w - 1 - edgeInset}) {
            const unsigned char* pixel = screen.Row(y) + x * 3;
            ASSERT_FALSE(pixel[2] > 150 && pixel[0] < 100)
                << "blue strip not cropped at " << x << "," << y;
        }
    }
    // The red square's extent along the middle row and the middle column.
    auto redRun = [&](bool across, std::uint32_t& first, std::uint32_t& last) {
        const std::uint32_t length = across ? w : h;
        first = length;
        last = 0;
        for (std::uint32_t i = 0; i < length; ++i) {
            const unsigned char* pixel =
                across ? screen.Row(h / 2) + i * 3 : screen.Row(i) + (w / 2) * 3;
            if (pixel[0] > 180 && pixel[1] < 80) {
                first = std::min(first, i);
                last = i;
            }
        }
    };
    std::uint32_t left, right, top, bottom;
    redRun(true, left, right);
    redRun(false, top, bottom);
    const double width = right - left + 1.0;
    const double height = bottom - top + 1.0;
    EXPECT_NEAR(width, h / 2.0, 2.0);
    EXPECT_NEAR(height, width, 2.0) << "aspect ratio changed";
    EXPECT_NEAR((left + right) / 2.0, (w - 1) / 2.0, 1.5);
    EXPECT_NEAR((top + bottom) / 2.0, (h - 1) / 2.0, 1.5);
}

TEST(CoverPicture, ABitmapCoversTheScreenCentredAndCropped) {
    for (const ScreenSize screen : {ScreenSize{400, 300}, ScreenSize{1024, 768}}) {
        const RgbImage cover = CoverFromImage(MarkedPicture(600), screen);
        ASSERT_EQ(cover.width, screen.width);
        ASSERT_EQ(cover.height, screen.height);
        ExpectCoveredAsMarked(cover, 8);
    }
}

TEST(CoverPicture, AJpegIsDecodedScaledDownThenAveraged) {
    const std::vector<unsigned char> jpeg = EncodeJpeg(MarkedPicture(900), 95);
    const RgbImage cover = CoverFromJpeg(jpeg.data(), jpeg.size(), ScreenSize{400, 300});
    ASSERT_EQ(cover.width, 400u);
    ASSERT_EQ(cover.height, 300u);
    ExpectCoveredAsMarked(cover, 24, 2);
}

TEST(CoverPicture, AverageOfTheAreaKeepsAFinePatternsMeanColour) {
    // One-pixel black and white stripes halved: every screen pixel averages one of each.
    RgbImage stripes;
    stripes.width = 64;
    stripes.height = 48;
    stripes.pixels.assign(64 * 48 * 3, 0);
    for (std::uint32_t y = 0; y < 48; ++y) {
        for (std::uint32_t x = 1; x < 64; x += 2)
            Fill(stripes, x, y, x + 1, y + 1, {255, 255, 255});
    }
    const RgbImage cover = CoverFromImage(stripes, ScreenSize{32, 24});
    for (const unsigned char byte : cover.pixels)
        EXPECT_NEAR(byte, 128, 1);
}

TEST(CoverPicture, ASmallPictureIsEnlarged) {
    const RgbImage cover = CoverFromImage(MarkedPicture(60), ScreenSize{1024, 768});
    ExpectCoveredAsMarked(cover, 8);
}

RgbImage NoisePicture(std::uint32_t width, std::uint32_t height) {
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t{width} * height * 3);
    std::mt19937 random(7);
    for (unsigned char& byte : picture.pixels)
        byte = static_cast<unsigned char>(random());
    return picture;
}

TEST(QualitySearch, FindsTheHighestQualityBelowTheLimit) {
    const RgbImage picture = NoisePicture(640, 480);
    const std::size_t limit = 120000;
    const std::optional<EncodedPicture> encoded = EncodeBelowLimit(picture, limit);
    ASSERT_TRUE(encoded);
    EXPECT_LT(encoded->bytes.size(), limit);
    ASSERT_LT(encoded->quality, 100);
    EXPECT_GE(EncodeJpeg(picture, encoded->quality + 1).size(), limit);
    EXPECT_EQ(encoded->bytes, EncodeJpeg(picture, encoded->quality));
}

TEST(QualitySearch, APictureThatFitsAtAnyQualityGetsQuality100) {
    const std::optional<EncodedPicture> encoded = EncodeBelowLimit(NoisePicture(16, 16), 256000);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->quality, 100);
}

TEST(QualitySearch, NoneWhenEvenTheLowestQualityIsTooLarge) {
    EXPECT_FALSE(EncodeBelowLimit(NoisePicture(640, 480), 2000));
}

TEST(JpegEncoding, IsBaselineWithTheGivenSize) {
    const std::vector<unsigned char> jpeg = EncodeJpeg(NoisePicture(33, 17), 100);
    bool baseline = false;
    bool progressive = false;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF) continue;
        baseline = baseline || jpeg[i + 1] == 0xC0;
        progressive = progressive || jpeg[i + 1] == 0xC2;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
    JpegSize decoded;
    DecodeJpegScaled(
        jpeg.data(), jpeg.size(), [](const JpegSize&) { return 8; },
        [&](const unsigned char*, const JpegSize& scaled) { decoded = scaled; });
    EXPECT_EQ(decoded.width, 33u);
    EXPECT_EQ(decoded.height, 17u);
}

} // namespace

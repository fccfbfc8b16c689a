// The version table of the logon screens and the preparation of their pictures: cover scaling
// of marked pictures, DCT scaling of JPEGs and their scan limit, sizes too large to hold, and the
// quality search under a byte limit.
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen/logon_screen_picture.h"
#include "picture/conversion_error.h"
#include "picture/cover_resampler.h"
#include "picture/jpeg_encoder.h"
#include "support/byte_copies.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <jerror.h>

using namespace orvanel;
using namespace orvanel::test;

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
    const RgbImage cover =
        CoverFromJpeg(CopyOfBytes(jpeg.data(), jpeg.size()), ScreenSize{400, 300});
    ASSERT_EQ(cover.width, 400u);
    ASSERT_EQ(cover.height, 300u);
    ExpectCoveredAsMarked(cover, 24, 2);
}

// The 500th scan is decoded like any other; the 501st fails with libjpeg's code for an invalid
// progression, as in the conversion.
TEST(CoverPicture, AJpegOf500ScansIsDecodedAndOneOf501Refused) {
    const Bytes progressive = ProgressiveGradientJpeg(64, 48);
    const Bytes scans500 = WithRefinementScanRepeated(progressive, 500);
    const RgbImage cover =
        CoverFromJpeg(CopyOfBytes(scans500.data(), scans500.size()), ScreenSize{16, 12});
    EXPECT_EQ(cover.width, 16u);
    const Bytes scans501 = WithRefinementScanRepeated(progressive, 501);
    try {
        CoverFromJpeg(CopyOfBytes(scans501.data(), scans501.size()), ScreenSize{16, 12});
        ADD_FAILURE() << "501 scans decoded";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Failure(), ConversionFailure::JpegError);
        EXPECT_EQ(error.JpegMessageCode(), JERR_BAD_PROGRESSION);
    }
}

// A screen whose picture no process could hold is refused before anything of its size exists.
TEST(CoverPicture, AScreenTooLargeToHoldIsRefusedBeforeAnythingIsAllocated) {
    EXPECT_THROW(CoverResampler(1, 1, 0xFFFFFFFF, 0xFFFFFFFF), std::bad_alloc);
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

TEST(CoverPicture, AnyShapeGivesTheScreenSizeAndKeepsAUniformColour) {
    struct Case {
        std::uint32_t width, height, screenWidth, screenHeight;
    };
    const Case cases[] = {{1, 1, 1024, 768},    {1, 1000, 1024, 768},     {3000, 1, 1920, 1080},
                          {7, 5, 1920, 1080},   {1920, 1080, 1920, 1080}, {1921, 1081, 1920, 1080},
                          {2000, 700, 640, 480}};
    for (const Case& c : cases) {
        RgbImage picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.pixels.resize(std::size_t{c.width} * c.height * 3);
        Fill(picture, 0, 0, c.width, c.height, {10, 200, 77});
        const RgbImage cover = CoverFromImage(picture, ScreenSize{c.screenWidth, c.screenHeight});
        ASSERT_EQ(cover.width, c.screenWidth);
        ASSERT_EQ(cover.height, c.screenHeight);
        std::size_t off = 0;
        for (std::size_t i = 0; i < cover.pixels.size(); i += 3) {
            if (std::abs(cover.pixels[i] - 10) > 1 || std::abs(cover.pixels[i + 1] - 200) > 1 ||
                std::abs(cover.pixels[i + 2] - 77) > 1) {
                ++off;
            }
        }
        EXPECT_EQ(off, 0u) << c.width << "x" << c.height << " on " << c.screenWidth << "x"
                           << c.screenHeight;
    }
}

TEST(CoverPicture, ASmallPictureIsEnlarged) {
    const RgbImage cover = CoverFromImage(MarkedPicture(60), ScreenSize{1024, 768});
    ExpectCoveredAsMarked(cover, 8);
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
    EXPECT_TRUE(IsBaselineJpeg(jpeg));
    const JpegDecoder decoded(CopyOfBytes(jpeg.data(), jpeg.size()));
    EXPECT_EQ(decoded.Width(), 33u);
    EXPECT_EQ(decoded.Height(), 17u);
}

} // namespace

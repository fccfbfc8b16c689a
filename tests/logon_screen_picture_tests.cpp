// The version table of the logon screens and the preparation of their pictures: the layout the
// options give, the canvas of a tiled or placed picture, cover scaling of marked pictures, sizes
// too large to hold, the quality search under a byte limit and the smaller canvas of a large
// screen.
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen/logon_screen_picture.h"
#include "picture/canvas_composer.h"
#include "picture/cover_resampler.h"
#include "picture/jpeg_encoder.h"
#include "picture/jpeg_to_bmp.h"
#include "picture/laid_out_canvas.h"
#include "support/byte_copies.h"
#include "support/composed_screen.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"
#include "support/memory_sink.h"
#include "support/turned_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The check of a list of every kind refuses a list that leaves one out, names one twice or holds
// a value that is no kind.
using Kind = LogonScreenKind;
static_assert(!ListsEveryKindOnce(std::array<Kind, 3>{Kind::OemBackground, Kind::LockScreenPolicy,
                                                      Kind::PersonalizationCsp}));
static_assert(!ListsEveryKindOnce(std::array<Kind, 4>{
    Kind::ClassicOnly, Kind::OemBackground, Kind::OemBackground, Kind::PersonalizationCsp}));
static_assert(!ListsEveryKindOnce(std::array<Kind, 5>{
    Kind::ClassicOnly, Kind::OemBackground, Kind::LockScreenPolicy, Kind::PersonalizationCsp,
    static_cast<Kind>(4)}));
static_assert(ListsEveryKindOnce(std::array<Kind, 4>{Kind::PersonalizationCsp, Kind::ClassicOnly,
                                                     Kind::LockScreenPolicy, Kind::OemBackground}));

// The rows stand on both sides of each change in the table: 6.0 and 6.1, 6.1 and 6.2, and builds
// 15062 and 15063 of 10.0. Up to 6.3 each pair of major and minor numbers has one kind; within
// 10.0 the build decides. A new kind needs a row for the last version before it and one for its
// first.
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

// A display method other than 0 tiles, 1 and -1 alike, whatever the stretch flag says. With 0 the
// stretch flag picks covering over placing. The last flag decides whether the two texts count as
// an origin, except for a cover, which drops them.
TEST(CanvasLayoutOfOptions, FollowsTheClassicValuesAndTheOriginTexts) {
    struct Case {
        LogonOptions options;
        CanvasFill fill;
        // No origin and an origin of 0,0 are different results: a placed picture without one is
        // centred, while 0,0 puts it in the top-left corner.
        std::optional<std::pair<std::int64_t, std::int64_t>> origin;
    };
    // A leading sign is read, so "+8" gives 8, but a leading space or trailing letters turn the
    // whole text into 0. Both ends of the 32-bit range are taken as they are, and one step beyond,
    // 2147483648, gives 0 rather than the nearest value that fits.
    const Case cases[] = {
        {{0, false, false, "5", "6"}, CanvasFill::Placed, std::nullopt},
        {{0, false, true, "5", "6"}, CanvasFill::Placed, std::pair{5, 6}},
        {{0, true, true, "5", "6"}, CanvasFill::Cover, std::nullopt}, // a cover takes no origin
        {{1, false, false, "5", "6"}, CanvasFill::Tiled, std::nullopt},
        {{1, true, true, "-7", "+8"}, CanvasFill::Tiled, std::pair{-7, 8}}, // tiling wins
        {{-1, false, true, "12", "0"}, CanvasFill::Tiled, std::pair{12, 0}},
        {{-1, true, false, "0", "0"}, CanvasFill::Tiled, std::nullopt},
        // What is no whole integer of 32 bits counts as 0.
        {{0, false, true, "abc", "10px"}, CanvasFill::Placed, std::pair{0, 0}},
        {{0, false, true, "", " 4"}, CanvasFill::Placed, std::pair{0, 0}},
        {{0, false, true, "-", "+"}, CanvasFill::Placed, std::pair{0, 0}},
        {{0, false, true, "2147483647", "-2147483648"},
         CanvasFill::Placed,
         std::pair{2147483647LL, -2147483648LL}},
        {{0, false, true, "2147483648", "99999999999999999999999"},
         CanvasFill::Placed,
         std::pair{0, 0}},
    };
    // Three unequal channels, so that a swapped pair would show.
    const Rgb background{1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.options.displayMethod) + " " +
                     std::to_string(c.options.stretch) + " " + c.options.originX + "," +
                     c.options.originY);
        const CanvasLayout layout = CanvasLayoutOf(c.options, background);
        EXPECT_EQ(layout.fill, c.fill);
        EXPECT_EQ(layout.background, background);
        // This has to stop the test on a mismatch, because the lines below read layout.origin
        // whenever the row expects one.
        ASSERT_EQ(layout.origin.has_value(), c.origin.has_value());
        if (c.origin) {
            EXPECT_EQ(layout.origin->x, c.origin->first);
            EXPECT_EQ(layout.origin->y, c.origin->second);
        }
    }
}

// One bad number spoils the whole colour, not just its own channel: "-1 2 3" gives 0,0,0 and not
// 0,2,3, and a fourth number gives black instead of being dropped. Blanks may surround the
// numbers, but a sign is refused, even the plus that an origin text may carry.
TEST(BackgroundColour, IsThreeNumbersUpTo255OrBlack) {
    struct Case {
        const char* text;
        Rgb colour;
    };
    const Case cases[] = {
        {"58 110 165", {58, 110, 165}}, {"0 0 0", {0, 0, 0}},   {"255 255 255", {255, 255, 255}},
        {" 1  2 3 ", {1, 2, 3}},        {"256 0 0", {0, 0, 0}}, {"1 2", {0, 0, 0}},
        {"1 2 3 4", {0, 0, 0}},         {"a b c", {0, 0, 0}},   {"", {0, 0, 0}},
        {"-1 2 3", {0, 0, 0}},          {"+1 2 3", {0, 0, 0}},  {"1,2,3", {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundColourOf(c.text), c.colour) << c.text;
}

// A picture whose every pixel tells where it sits: red its column, green its row.
RgbImage CoordinatePicture(std::uint32_t width, std::uint32_t height) {
    // A byte holds coordinates up to 255, so a larger picture would repeat its colours every 256
    // pixels and hide a shift of that size. The largest one made here is 41 x 31.
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t{width} * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            unsigned char* pixel = picture.Row(y) + x * 3;
            pixel[0] = static_cast<unsigned char>(x);
            pixel[1] = static_cast<unsigned char>(y);
            // A fixed blue that differs from the 165 of the placed test's background, so a picture
            // pixel can't pass for a background pixel whatever its coordinates are.
            pixel[2] = 200;
        }
    }
    return picture;
}

// Every canvas pixel: the picture's pixel at where(x, y) when it gives one, else the background.
template <typename Where>
void ExpectCanvas(const RgbImage& canvas, std::uint32_t width, std::uint32_t height, Rgb background,
                  Where where) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. The sizes come first
    // because the loops below read rows and columns by the expected size, not by the canvas's own.
    ASSERT_EQ(canvas.width, width);
    ASSERT_EQ(canvas.height, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* pixel = canvas.Row(y) + x * 3;
            // The callbacks take signed 64-bit coordinates, so subtracting an origin that lies
            // right of or below the pixel gives a negative number instead of wrapping round.
            const std::optional<std::pair<std::int64_t, std::int64_t>> from = where(x, y);
            const Rgb expected = from ? Rgb{static_cast<std::uint8_t>(from->first),
                                            static_cast<std::uint8_t>(from->second), 200}
                                      : background;
            // Stops at the first wrong pixel, as a shifted picture would otherwise report nearly
            // every one. The extra parentheses keep the macro from splitting its arguments at the
            // commas inside the braces.
            ASSERT_EQ((Rgb{pixel[0], pixel[1], pixel[2]}), expected) << x << "," << y;
        }
    }
}

std::optional<std::pair<std::int64_t, std::int64_t>>
Inside(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    // Width and height themselves are already outside. For the 10 x 6 picture at -4,17, canvas
    // pixel 0,17 maps to picture pixel 4,0, while canvas pixel 6,17 maps to column 10 and so shows
    // the background.
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    return std::pair{x, y};
}

TEST(Canvas, APlacedPictureSitsAtItsOwnSizeCentredOrAtTheOriginOnTheBackground) {
    const Rgb background{58, 110, 165};
    struct Case {
        std::uint32_t width, height, canvasWidth, canvasHeight;
        std::optional<CanvasOrigin> origin;
        std::int64_t left, top; // where the picture's top-left pixel lands
    };
    // Without an origin the left edge is half the difference in width: (30 - 10) / 2 = 10, and 19
    // / 2 = 9. The last row fixes the rounding of a negative odd difference: (20 - 41) / 2 is -10,
    // towards zero, so 10 columns are cut on the left and 11 on the right.
    const Case cases[] = {
        {10, 6, 30, 20, std::nullopt, 10, 7},
        {11, 7, 30, 20, std::nullopt, 9, 6}, // an odd difference: the extra pixel right, below
        {10, 6, 30, 20, CanvasOrigin{3, 2}, 3, 2},
        {10, 6, 30, 20, CanvasOrigin{-4, 17}, -4, 17}, // cropped on the left and at the bottom
        {10, 6, 30, 20, CanvasOrigin{40, 0}, 40, 0},   // beyond the canvas: background only
        {40, 30, 20, 10, std::nullopt, -10, -10},      // larger than the canvas: cropped
        {41, 31, 20, 10, std::nullopt, -10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.left) + "," + std::to_string(c.top));
        const RgbImage canvas =
            LaidOutCanvasOf(CoordinatePicture(c.width, c.height), c.canvasWidth, c.canvasHeight,
                            CanvasLayout{CanvasFill::Placed, c.origin, background});
        // Moves each canvas pixel back by the picture's corner. Whatever then falls outside the
        // picture must be background, which covers cropping and a picture wholly off the canvas
        // with one rule.
        ExpectCanvas(canvas, c.canvasWidth, c.canvasHeight, background,
                     [&](std::int64_t x, std::int64_t y) {
                         return Inside(x - c.left, y - c.top, c.width, c.height);
                     });
    }
}

TEST(Canvas, ATiledPictureRepeatsWithItsPeriodFromTheOrigin) {
    struct Case {
        std::uint32_t width, height, canvasWidth, canvasHeight;
        std::optional<CanvasOrigin> origin;
    };
    // The origin only shifts the phase of the pattern. With 7 x 5 tiles from 3,2 the canvas starts
    // inside a tile, at its pixel 4,3. Origins far off the canvas and before it must work the same
    // way, and a 40 x 30 picture on 20 x 10 shows parts of several tiles although none fits whole.
    const Case cases[] = {
        {7, 5, 30, 20, std::nullopt},          {7, 5, 30, 20, CanvasOrigin{3, 2}},
        {7, 5, 30, 20, CanvasOrigin{-3, -12}}, {7, 5, 30, 20, CanvasOrigin{100, 2147483647}},
        {40, 30, 20, 10, CanvasOrigin{5, 4}},  {1, 1, 8, 8, std::nullopt},
        {30, 20, 30, 20, std::nullopt},
    };
    for (const Case& c : cases) {
        // A tiling without an origin starts from the default CanvasOrigin; it is not centred as a
        // placed picture would be.
        const CanvasOrigin origin = c.origin.value_or(CanvasOrigin{});
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " from " +
                     std::to_string(origin.x) + "," + std::to_string(origin.y));
        const RgbImage canvas =
            LaidOutCanvasOf(CoordinatePicture(c.width, c.height), c.canvasWidth, c.canvasHeight,
                            CanvasLayout{CanvasFill::Tiled, c.origin, {}});
        // The remainder in C++ takes the sign of the dividend, so -3 % 7 is -3. Adding the period
        // gives 4, and the second remainder brings a sum of exactly one period back to 0.
        const auto wrap = [](std::int64_t at, std::int64_t period) {
            return ((at % period) + period) % period;
        };
        // The callback gives a picture pixel for every position, so a single pixel left as
        // background between tiles fails.
        ExpectCanvas(canvas, c.canvasWidth, c.canvasHeight, Rgb{},
                     [&](std::int64_t x, std::int64_t y) {
                         return std::optional(
                             std::pair{wrap(x - origin.x, c.width), wrap(y - origin.y, c.height)});
                     });
    }
}

// The composer handles tiled and placed layouts and throws on a cover, so LaidOutCanvasOf has to
// send a cover to the resampler. Equal pixels show that it adds nothing of its own on the way.
TEST(Canvas, ACoveringLayoutIsTheCoverResamplersAlone) {
    EXPECT_THROW(CanvasComposer(4, 4, PixelOrder::Rgb, 8, 8,
                                CanvasLayout{CanvasFill::Cover, std::nullopt, {}}),
                 std::invalid_argument);
    const RgbImage marked = MarkedPicture(600);
    const RgbImage canvas =
        LaidOutCanvasOf(marked, 400, 300, CanvasLayout{CanvasFill::Cover, std::nullopt, {}});
    EXPECT_EQ(canvas.pixels, CoverFromImage(marked, ScreenSize{400, 300}).pixels);
}

TEST(CoverPicture, ABitmapCoversTheScreenCentredAndCropped) {
    // One smaller and one larger screen, both 4:3, the shape the marks are laid out for.
    for (const ScreenSize screen : {ScreenSize{400, 300}, ScreenSize{1024, 768}}) {
        const RgbImage cover = CoverFromImage(MarkedPicture(600), screen);
        ASSERT_EQ(cover.width, screen.width);
        ASSERT_EQ(cover.height, screen.height);
        ExpectCoveredAsMarked(cover, 8);
    }
}

// A screen whose picture no process could hold is refused before anything of its size exists.
TEST(CoverPicture, AScreenTooLargeToHoldIsRefusedBeforeAnythingIsAllocated) {
    // Three bytes for each of 0xFFFFFFFF x 0xFFFFFFFF pixels exceed even 64 bits, so an unchecked
    // product could wrap to a size that can be allocated. The 1 x 1 source keeps the screen as the
    // only large thing in the call.
    EXPECT_THROW(CoverResampler(1, 1, PixelOrder::Rgb, 0xFFFFFFFF, 0xFFFFFFFF), std::bad_alloc);
}

TEST(CoverPicture, AverageOfTheAreaKeepsAFinePatternsMeanColour) {
    // One-pixel black and white stripes halved: every screen pixel averages one of each.
    RgbImage stripes;
    stripes.width = 64;
    stripes.height = 48;
    stripes.pixels.assign(64 * 48 * 3, 0);
    for (std::uint32_t y = 0; y < 48; ++y) {
        // Only the odd columns turn white, so the screen pixel at column k averages black column
        // 2k and white column 2k + 1.
        for (std::uint32_t x = 1; x < 64; x += 2)
            Fill(stripes, x, y, x + 1, y + 1, {255, 255, 255});
    }
    const RgbImage cover = CoverFromImage(stripes, ScreenSize{32, 24});
    // The exact mean of 0 and 255 is 127.5, hence the tolerance of 1. Picking one source pixel
    // instead of averaging would give 0 or 255.
    for (const unsigned char byte : cover.pixels)
        EXPECT_NEAR(byte, 128, 1);
}

TEST(CoverPicture, AnyShapeGivesTheScreenSizeAndKeepsAUniformColour) {
    struct Case {
        std::uint32_t width, height, screenWidth, screenHeight;
    };
    // The thin pictures are the hard rows. Covering 1024 x 768 with a 1 x 1000 picture scales it
    // by 1024, so the screen shows only three quarters of one source row. The 1920 x 1080 row
    // needs no scaling at all, and 1921 x 1081 shrinks by less than one pixel.
    const Case cases[] = {{1, 1, 1024, 768},    {1, 1000, 1024, 768},     {3000, 1, 1920, 1080},
                          {7, 5, 1920, 1080},   {1920, 1080, 1920, 1080}, {1921, 1081, 1920, 1080},
                          {2000, 700, 640, 480}};
    for (const Case& c : cases) {
        RgbImage picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.pixels.resize(std::size_t{c.width} * c.height * 3);
        // With one colour everywhere, weights that don't add up to one or a read past the
        // picture's edge show as a changed colour.
        Fill(picture, 0, 0, c.width, c.height, {10, 200, 77});
        const RgbImage cover = CoverFromImage(picture, ScreenSize{c.screenWidth, c.screenHeight});
        ASSERT_EQ(cover.width, c.screenWidth);
        ASSERT_EQ(cover.height, c.screenHeight);
        // Wrong pixels are counted and reported once per row, since a 1920 x 1080 screen has over
        // two million of them.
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
    const std::optional<EncodedPicture> encoded =
        EncodeBelowLimit(picture, limit, ChromaSampling::Quarter);
    ASSERT_TRUE(encoded);
    EXPECT_LT(encoded->bytes.size(), limit);
    ASSERT_LT(encoded->quality, 100);
    EXPECT_GE(EncodeJpeg(picture, encoded->quality + 1, ChromaSampling::Quarter).size(), limit);
    EXPECT_EQ(encoded->bytes, EncodeJpeg(picture, encoded->quality, ChromaSampling::Quarter));
}

TEST(QualitySearch, APictureThatFitsAtAnyQualityGetsQuality100) {
    const std::optional<EncodedPicture> encoded =
        EncodeBelowLimit(NoisePicture(16, 16), 256000, ChromaSampling::Quarter);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->quality, 100);
}

TEST(QualitySearch, NoneWhenEvenTheLowestQualityIsTooLarge) {
    EXPECT_FALSE(EncodeBelowLimit(NoisePicture(640, 480), 2000, ChromaSampling::Quarter));
}

TEST(ShrunkToKeepQuality, AScreenSizedPictureThatFitsAtQuality70KeepsItsSize) {
    const RgbImage picture = NoisePicture(640, 360);
    const std::optional<EncodedPicture> encoded = EncodeShrunkToKeepQuality(picture, 256000);
    ASSERT_TRUE(encoded);
    EXPECT_GE(encoded->quality, 70);
    EXPECT_EQ(encoded->bytes, EncodeBelowLimit(picture, 256000, ChromaSampling::Quarter)->bytes);
}

// Detailed on a 3840 x 2160 screen: at the screen's size it fits only at quality 3, so the canvas
// shrinks in eighths of the width until it fits at 70 or better.
TEST(ShrunkToKeepQuality, ADetailedPictureOnA4KScreenIsMadeSmallerToKeepQuality70) {
    const RgbImage canvas = NoisePicture(3840, 2160);
    const std::size_t limit = 256000;
    ASSERT_LT(EncodeBelowLimit(canvas, limit, ChromaSampling::Quarter)->quality, 70)
        << "not detailed enough to test";
    const std::optional<EncodedPicture> encoded = EncodeShrunkToKeepQuality(canvas, limit);
    ASSERT_TRUE(encoded);
    EXPECT_LT(encoded->bytes.size(), limit);
    EXPECT_GE(encoded->quality, 70);
    EXPECT_TRUE(IsBaselineJpeg(encoded->bytes));
    const JpegDecoder decoded(CopyOfBytes(encoded->bytes.data(), encoded->bytes.size()));
    const std::uint32_t width = decoded.Width();
    EXPECT_LT(width, 3840u);
    EXPECT_GE(width, 3840u / 4) << "never below a quarter of the screen's width";
    ASSERT_EQ(width % 480, 0u) << "a step of an eighth of the width: " << width;
    EXPECT_EQ(decoded.Height(), 2160u * (width / 480) / 8);
    // The highest quality at this size, and the step above does not fit at 70.
    if (encoded->quality < 100) {
        const RgbImage shown = CoverFromImage(canvas, ScreenSize{width, decoded.Height()});
        EXPECT_GE(EncodeJpeg(shown, encoded->quality + 1, ChromaSampling::Quarter).size(), limit);
    }
    const std::uint32_t larger = width + 480;
    const RgbImage above = CoverFromImage(canvas, ScreenSize{larger, 2160u * (larger / 480) / 8});
    EXPECT_GE(EncodeJpeg(above, 70, ChromaSampling::Quarter).size(), limit)
        << "a larger step would have fitted";
}

TEST(ShrunkToKeepQuality, AtAQuarterOfTheWidthTheHighestQualityThatFitsIsTaken) {
    const RgbImage canvas = NoisePicture(1280, 720);
    const std::size_t limit = 5000; // too small for quality 70 even at 320 x 180
    const std::optional<EncodedPicture> encoded = EncodeShrunkToKeepQuality(canvas, limit);
    ASSERT_TRUE(encoded);
    EXPECT_LT(encoded->quality, 70);
    EXPECT_EQ(encoded->bytes, EncodeBelowLimit(CoverFromImage(canvas, ScreenSize{320, 180}), limit,
                                               ChromaSampling::Quarter)
                                  ->bytes);
    EXPECT_FALSE(EncodeShrunkToKeepQuality(canvas, 300)) << "nothing fits";
}

// The 16 x 16 yellow and navy checker tiled over a 1920 x 1080 screen, as the canvas has it.
RgbImage TiledChecker() {
    return LaidOutCanvasOf(YellowAndNavyCheckerTile(), 1920, 1080,
                           CanvasLayout{CanvasFill::Tiled, std::nullopt, {}});
}

TEST(OemBackgroundPicture, ATiledCheckerKeepsItsSizeAndItsEdges) {
    const RgbImage canvas = TiledChecker();
    const std::optional<EncodedPicture> encoded = EncodeOemBackground(canvas, kOemBackgroundLimit);
    ASSERT_TRUE(encoded);
    EXPECT_LT(encoded->bytes.size(), kOemBackgroundLimit);
    EXPECT_TRUE(IsBaselineJpeg(encoded->bytes));
    const RgbImage shown = DecodedRgb(encoded->bytes);
    ASSERT_EQ(shown.width, 1920u);
    ASSERT_EQ(shown.height, 1080u);
    EXPECT_GE(Psnr(shown, canvas), 28.0);
    // Shrinking to keep quality 70 blurs it once stretched back: the target is missed.
    const std::optional<EncodedPicture> shrunk =
        EncodeShrunkToKeepQuality(canvas, kOemBackgroundLimit);
    ASSERT_TRUE(shrunk);
    EXPECT_LT(ShownPsnr(*shrunk, canvas), 28.0);
}

// Noise over a gradient, detailed enough that 256,000 bytes hold it only at a low quality.
RgbImage DetailedGradient() {
    RgbImage canvas = NoisePicture(1920, 1080);
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            unsigned char* pixel = canvas.Row(y) + std::size_t{x} * 3;
            pixel[0] = static_cast<unsigned char>((pixel[0] / 8 + x * 200 / 1920) & 0xFF);
            pixel[1] = static_cast<unsigned char>((pixel[1] / 8 + y * 200 / 1080) & 0xFF);
            pixel[2] = static_cast<unsigned char>(pixel[2] / 4 + 60);
        }
    }
    return canvas;
}

TEST(OemBackgroundPicture, IsNeverFartherFromTheCanvasThanAnyOfItsCandidates) {
    const RgbImage canvas = DetailedGradient();
    const std::optional<EncodedPicture> chosen = EncodeOemBackground(canvas, kOemBackgroundLimit);
    ASSERT_TRUE(chosen);
    EXPECT_LT(chosen->bytes.size(), kOemBackgroundLimit);
    const double psnr = ShownPsnr(*chosen, canvas);
    for (const auto& candidate :
         {EncodeShrunkToKeepQuality(canvas, kOemBackgroundLimit),
          EncodeBelowLimit(canvas, kOemBackgroundLimit, ChromaSampling::Full),
          EncodeBelowLimit(canvas, kOemBackgroundLimit, ChromaSampling::Quarter)}) {
        ASSERT_TRUE(candidate);
        EXPECT_GE(psnr, ShownPsnr(*candidate, canvas));
    }
}

// Runs the second job before the first, as two threads may.
void RunSecondFirst(const std::function<void()>& first, const std::function<void()>& second) {
    second();
    first();
}

TEST(OemBackgroundPicture, IsTheSameWhicheverOfItsTwoJobsRunsFirst) {
    // The 4:4:4 canvas wins the checker, a smaller canvas the gradient, 4:2:0 the small noise.
    for (const RgbImage& canvas : {TiledChecker(), DetailedGradient(), NoisePicture(320, 180)}) {
        const std::optional<EncodedPicture> inTurn =
            EncodeOemBackground(canvas, kOemBackgroundLimit);
        const std::optional<EncodedPicture> secondFirst =
            EncodeOemBackground(canvas, kOemBackgroundLimit, RunSecondFirst);
        ASSERT_TRUE(inTurn);
        ASSERT_TRUE(secondFirst);
        EXPECT_EQ(secondFirst->bytes, inTurn->bytes);
        EXPECT_EQ(secondFirst->sampling, inTurn->sampling);
    }
}

TEST(ShownPsnr, StretchesASmallerPictureBackToTheCanvas) {
    // A uniform colour survives any stretch: the PSNR is that of the JPEG's rounding alone.
    RgbImage canvas;
    canvas.width = 160;
    canvas.height = 90;
    canvas.pixels.assign(160 * 90 * 3, 0);
    for (std::size_t i = 0; i < canvas.pixels.size(); i += 3) {
        canvas.pixels[i] = 200;
        canvas.pixels[i + 1] = 100;
        canvas.pixels[i + 2] = 50;
    }
    RgbImage half = CoverFromImage(canvas, ScreenSize{80, 45});
    const EncodedPicture small{EncodeJpeg(half, 95, ChromaSampling::Full), 95,
                               ChromaSampling::Full};
    EXPECT_GE(ShownPsnr(small, canvas), 40.0);
    // A picture of the other colours is far from it.
    for (unsigned char& byte : half.pixels)
        byte = static_cast<unsigned char>(255 - byte);
    const EncodedPicture other{EncodeJpeg(half, 95, ChromaSampling::Full), 95,
                               ChromaSampling::Full};
    EXPECT_LT(ShownPsnr(other, canvas), 10.0);
}

// A JPEG whose coded data is most of the file.
Bytes NoisyJpeg() {
    return EncodeJpeg(NoisePicture(128, 96), 90, ChromaSampling::Quarter);
}

// What the conversion's decoding saw of a file.
JpegDecodingFacts FactsOf(const Bytes& jpeg) {
    MemorySink sink;
    return WriteJpegAsBmp(CopyOfBytes(jpeg.data(), jpeg.size()), 24, sink);
}

TEST(CopiedAsItIs, OnlyAFileDecodedCompleteCleanSmallAndUpright) {
    const Bytes clean = GradientJpeg(64, 48);
    Bytes truncated = NoisyJpeg();
    truncated.resize(truncated.size() / 2);
    // Stray bytes between two header segments: libjpeg skips them with a warning.
    Bytes corrupt = clean;
    const std::size_t afterApp0 = 4 + (std::size_t{corrupt[4]} << 8 | corrupt[5]);
    corrupt.insert(corrupt.begin() + static_cast<std::ptrdiff_t>(afterApp0), {0x12, 0x34});
    const struct Case {
        const char* name;
        Bytes jpeg;
        bool copied;
    } cases[] = {
        {"clean", clean, true},
        {"clean noise", NoisyJpeg(), true},
        {"Orientation 1", WithExifOrientation(clean, 1), true},
        {"Orientation 6", WithExifOrientation(clean, 6), false},
        {"Orientation 2", WithExifOrientation(clean, 2), false},
        {"cut off", truncated, false},
        {"stray bytes", corrupt, false},
        {"64 scans", ProgressiveJpegOfScans(64, 48, 64), true},
        {"65 scans", ProgressiveJpegOfScans(64, 48, 65), false},
        {"16384 wide", GradientJpeg(16384, 8), true},
        {"16385 wide", GradientJpeg(16385, 8), false},
        {"16385 high", GradientJpeg(8, 16385), false},
    };
    ASSERT_EQ(ScanCount(cases[8].jpeg), 65) << cases[8].name;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCopiedAsItIs(FactsOf(c.jpeg)), c.copied);
    }
}

TEST(JpegEncoding, AFullColourCheckerKeepsItsEdgesSharp) {
    // Yellow and navy squares of 16 pixels: at 4:2:0 their colours bleed across each edge.
    RgbImage checker;
    checker.width = 128;
    checker.height = 64;
    checker.pixels.resize(std::size_t{checker.width} * checker.height * 3);
    for (std::uint32_t y = 0; y < checker.height; ++y) {
        for (std::uint32_t x = 0; x < checker.width; ++x) {
            const bool yellow = ((x / 16) + (y / 16)) % 2 == 0;
            const unsigned char colour[3] = {static_cast<unsigned char>(yellow ? 255 : 0),
                                             static_cast<unsigned char>(yellow ? 255 : 0),
                                             static_cast<unsigned char>(yellow ? 0 : 128)};
            std::copy_n(colour, 3, checker.Row(y) + std::size_t{x} * 3);
        }
    }
    const auto psnr = [&](ChromaSampling sampling) {
        return Psnr(DecodedRgb(EncodeJpeg(checker, 95, sampling)), checker);
    };
    EXPECT_GE(psnr(ChromaSampling::Full), 40.0);
    EXPECT_LT(psnr(ChromaSampling::Quarter), 30.0) << "a checker that shows the difference";
}

TEST(JpegEncoding, IsBaselineWithTheGivenSize) {
    const std::vector<unsigned char> jpeg =
        EncodeJpeg(NoisePicture(33, 17), 100, ChromaSampling::Quarter);
    EXPECT_TRUE(IsBaselineJpeg(jpeg));
    const JpegDecoder decoded(CopyOfBytes(jpeg.data(), jpeg.size()));
    EXPECT_EQ(decoded.Width(), 33u);
    EXPECT_EQ(decoded.Height(), 17u);
}

} // namespace

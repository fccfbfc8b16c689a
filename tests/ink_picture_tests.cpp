// CMYK and YCCK JPEGs, as print and design tools write them (Adobe's, with the APP14 marker and
// the inks inverted, or plain ones): converted into the bitmap at every depth and handed to the
// logon screens' canvas in the colours their inks give.
#include "picture/ink_colours.h"
#include "picture/jpeg_to_bmp.h"
#include "picture/laid_out_canvas.h"
#include "support/bmp_reading.h"
#include "support/byte_copies.h"
#include "support/jpeg_making.h"
#include "support/memory_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Four stripes of 16 pixels: red, green, navy and a light gray.
constexpr int kWidth = 64;
constexpr int kHeight = 32;
const Rgb kStripes[4] = {{230, 20, 20}, {20, 200, 40}, {0, 0, 128}, {200, 200, 200}};

// How an ink file holds its inks: the file's colour space, the Adobe marker and inversion.
struct InkCoding {
    const char* name;
    J_COLOR_SPACE space; // JCS_CMYK or JCS_YCCK
    bool adobe;          // the APP14 marker, whose files hold the inks inverted
};
const InkCoding kCodings[] = {
    {"Adobe CMYK", JCS_CMYK, true},
    {"Adobe YCCK", JCS_YCCK, true},
    {"plain CMYK", JCS_CMYK, false},
};

// The stripes in inks: as much black as the brightest colour leaves, the rest in the three
// colour inks; an Adobe file holds 255 minus each.
Bytes InkedStripes(const InkCoding& coding) {
    return CompressRows(
        kWidth, kHeight, 4, JCS_CMYK,
        [&coding](jpeg_compress_struct& info) {
            jpeg_set_colorspace(&info, coding.space);
            info.write_Adobe_marker = coding.adobe ? TRUE : FALSE;
            jpeg_set_quality(&info, 95, TRUE);
            for (int c = 0; c < 4; ++c) {
                info.comp_info[c].h_samp_factor = 1;
                info.comp_info[c].v_samp_factor = 1;
            }
        },
        [&coding](int, JSAMPLE* row) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgb colour = kStripes[x / 16];
                const int black =
                    std::max({int{colour.red}, int{colour.green}, int{colour.blue}, 1});
                const int light[4] = {colour.red * 255 / black, colour.green * 255 / black,
                                      colour.blue * 255 / black, black};
                for (int c = 0; c < 4; ++c) {
                    row[x * 4 + c] = static_cast<JSAMPLE>(coding.adobe ? light[c] : 255 - light[c]);
                }
            }
        });
}

Bytes Converted(const Bytes& jpeg, int bitsPerPixel, PictureRowSink* rows = nullptr) {
    MemorySink sink;
    static_cast<void>(
        WriteJpegAsBmp(CopyOfBytes(jpeg.data(), jpeg.size()), bitsPerPixel, sink, rows));
    return sink.bytes;
}

// The mean colour of a stripe's inner 8 x 16 pixels, away from its edges.
Rgb MeanOfStripe(int stripe, const std::function<Rgb(std::uint32_t, std::uint32_t)>& colourAt) {
    int sums[3] = {};
    int count = 0;
    for (std::uint32_t y = 8; y < 24; ++y) {
        for (std::uint32_t x = static_cast<std::uint32_t>(stripe * 16 + 4);
             x < static_cast<std::uint32_t>(stripe * 16 + 12); ++x, ++count) {
            const Rgb colour = colourAt(x, y);
            sums[0] += colour.red;
            sums[1] += colour.green;
            sums[2] += colour.blue;
        }
    }
    return Rgb{static_cast<std::uint8_t>(sums[0] / count),
               static_cast<std::uint8_t>(sums[1] / count),
               static_cast<std::uint8_t>(sums[2] / count)};
}

void ExpectStripes(const std::function<Rgb(std::uint32_t, std::uint32_t)>& colourAt,
                   int tolerance) {
    for (int stripe = 0; stripe < 4; ++stripe) {
        const Rgb got = MeanOfStripe(stripe, colourAt);
        const Rgb& wanted = kStripes[stripe];
        EXPECT_NEAR(got.red, wanted.red, tolerance) << "stripe " << stripe;
        EXPECT_NEAR(got.green, wanted.green, tolerance) << "stripe " << stripe;
        EXPECT_NEAR(got.blue, wanted.blue, tolerance) << "stripe " << stripe;
    }
}

TEST(InkedJpeg, ConvertsAtEveryDepthInTheColoursItsInksGive) {
    // At 8 bits and fewer the fixed colours are dithered, so only a stripe's mean is near.
    const struct {
        int bitsPerPixel;
        int tolerance;
    } depths[] = {{32, 6}, {24, 6}, {16, 12}, {8, 12}};
    for (const InkCoding& coding : kCodings) {
        const Bytes jpeg = InkedStripes(coding);
        ASSERT_EQ(FrameOf(jpeg).components, 4);
        for (const auto& depth : depths) {
            SCOPED_TRACE(testing::Message() << coding.name << ", " << depth.bitsPerPixel);
            const BmpPixels bitmap(Converted(jpeg, depth.bitsPerPixel));
            ASSERT_EQ(bitmap.width, static_cast<std::uint32_t>(kWidth));
            ASSERT_EQ(bitmap.height, static_cast<std::uint32_t>(kHeight));
            ExpectStripes([&](std::uint32_t x, std::uint32_t y) { return bitmap.ColourAt(x, y); },
                          depth.tolerance);
        }
    }
}

TEST(InkedJpeg, ConvertsAtFourAndOneBitsThroughTheFixedColours) {
    for (const InkCoding& coding : kCodings) {
        for (int bitsPerPixel : {4, 1}) {
            const BmpPixels bitmap(Converted(InkedStripes(coding), bitsPerPixel));
            EXPECT_EQ(bitmap.bitsPerPixel, bitsPerPixel) << coding.name;
            EXPECT_EQ(bitmap.width, static_cast<std::uint32_t>(kWidth)) << coding.name;
        }
    }
}

TEST(InkedJpeg, ThePaletteOf8BitsIsTheInkPalette) {
    const BmpPixels bitmap(Converted(InkedStripes(kCodings[0]), 8));
    const std::vector<Rgb>& palette = InkPalette();
    ASSERT_EQ(palette.size(), 236u);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t entry = 54 + i * 4;
        EXPECT_EQ((Rgb{bitmap.bytes[entry + 2], bitmap.bytes[entry + 1], bitmap.bytes[entry]}),
                  palette[i])
            << i;
    }
}

TEST(InkedJpeg, TheCanvasTakesItsColours) {
    for (const InkCoding& coding : kCodings) {
        SCOPED_TRACE(coding.name);
        LaidOutCanvas canvas(kWidth, kHeight, CanvasLayout{CanvasFill::Placed, CanvasOrigin{}, {}});
        static_cast<void>(Converted(InkedStripes(coding), 32, &canvas));
        const RgbImage shown = canvas.Take();
        ExpectStripes(
            [&](std::uint32_t x, std::uint32_t y) {
                const unsigned char* pixel = shown.Row(y) + std::size_t{x} * 3;
                return Rgb{pixel[0], pixel[1], pixel[2]};
            },
            6);
    }
}

// At 8 bits and fewer the canvas takes the inks' colours before they are dithered: those of the
// 24-bit bitmap, exactly, while the bitmap is the one made without a canvas.
TEST(InkedJpeg, TheCanvasTakesTheFullColoursAtEightBitsAndFewer) {
    for (const InkCoding& coding : kCodings) {
        const Bytes jpeg = InkedStripes(coding);
        const BmpPixels full(Converted(jpeg, 24));
        for (const int bitsPerPixel : {8, 4, 1}) {
            SCOPED_TRACE(testing::Message() << coding.name << ", " << bitsPerPixel);
            LaidOutCanvas canvas(kWidth, kHeight,
                                 CanvasLayout{CanvasFill::Placed, CanvasOrigin{}, {}});
            EXPECT_EQ(Converted(jpeg, bitsPerPixel, &canvas), Converted(jpeg, bitsPerPixel));
            const RgbImage shown = canvas.Take();
            for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(kHeight); ++y) {
                for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(kWidth); ++x) {
                    const unsigned char* pixel = shown.Row(y) + std::size_t{x} * 3;
                    ASSERT_EQ((Rgb{pixel[0], pixel[1], pixel[2]}), full.ColourAt(x, y))
                        << x << ", " << y;
                }
            }
        }
    }
}

} // namespace

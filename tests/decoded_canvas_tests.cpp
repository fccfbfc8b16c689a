// The canvas built from the conversion's own decoded rows at every depth, the cover resampler's
// and the composer's pixel orders, and the area average against a plain reference.
#include "picture/bmp_format.h"
#include "picture/canvas_composer.h"
#include "picture/conversion_error.h"
#include "picture/cover_resampler.h"
#include "picture/jpeg_encoder.h"
#include "picture/jpeg_to_bmp.h"
#include "picture/laid_out_canvas.h"
#include "support/byte_copies.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"
#include "support/memory_sink.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes.at(at + i);
    return value;
}

// The colours of a BMP file of 8 bits or more, as the file shows them: 16-bit pixels are not
// read (their colours are not the decoder's).
RgbImage PixelsOfBmp(const std::vector<unsigned char>& file) {
    const std::uint32_t offset = Little(file, 10, 4);
    const std::uint32_t width = Little(file, 18, 4);
    const std::uint32_t height = Little(file, 22, 4);
    const std::uint32_t bits = Little(file, 28, 2);
    const std::size_t stride = (std::size_t{width} * bits + 31) / 32 * 4;
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t{width} * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = file.data() + offset + (height - 1 - y) * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* bgr =
                bits == 8 ? file.data() + 54 + row[x] * 4 : row + x * (bits / 8);
            unsigned char* rgb = picture.Row(y) + x * 3;
            rgb[0] = bgr[2];
            rgb[1] = bgr[1];
            rgb[2] = bgr[0];
        }
    }
    return picture;
}

struct Converted {
    std::vector<unsigned char> bmp;
    RgbImage canvas;
};

// Converts the JPEG at a depth with the canvas taking the decoded rows.
Converted ConvertWithCanvas(const Bytes& jpeg, int bitsPerPixel, std::uint32_t canvasWidth,
                            std::uint32_t canvasHeight, const CanvasLayout& layout) {
    MemorySink sink;
    LaidOutCanvas canvas(canvasWidth, canvasHeight, layout);
    WriteJpegAsBmp(CopyOfBytes(jpeg.data(), jpeg.size()), bitsPerPixel, sink, &canvas);
    return Converted{std::move(sink.bytes), canvas.Take()};
}

Bytes ColourJpeg() {
    return EncodeJpeg(NoisePicture(61, 37), 90, ChromaSampling::Quarter);
}

Bytes ProgressiveColourJpeg() {
    return ProgressiveGradientJpeg(61, 37);
}

// Stored on its side: the bitmap's columns are its rows.
Bytes TurnedColourJpeg() {
    return WithExifOrientation(ColourJpeg(), 6);
}

// Stored upside down and mirrored: the bitmap's rows come bottom first, each reversed.
Bytes MirroredColourJpeg() {
    return WithExifOrientation(ColourJpeg(), 2);
}

Bytes GrayJpeg() {
    return CompressRows(
        61, 37, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
        [](int y, JSAMPLE* row) {
            for (int x = 0; x < 61; ++x)
                row[x] = static_cast<JSAMPLE>((x * 37 + y * 11) % 256);
        });
}

// A picture placed at its own size on a canvas of its size is the decoded picture itself: at
// 24 and 32 bits the bitmap's pixels, and at 16 bits and fewer the full-colour rows (the 24-bit
// pixels), not the palette's colours an 8-bit bitmap shows, whatever the coding and the turn.
TEST(CanvasFromTheConversion, TakesTheRowsTheBitmapIsMadeOfAtEveryDepth) {
    struct Case {
        const char* name;
        Bytes (*jpeg)();
        int bitsPerPixel;
        int sameAsBitsPerPixel; // the depth whose bitmap shows the canvas's colours
    };
    const Case cases[] = {
        {"colour", ColourJpeg, 32, 32},
        {"colour", ColourJpeg, 24, 24},
        {"colour", ColourJpeg, 16, 24},
        {"colour", ColourJpeg, 8, 24},
        {"colour", ColourJpeg, 4, 24},
        {"colour", ColourJpeg, 1, 24},
        {"progressive", ProgressiveColourJpeg, 8, 24},
        {"progressive", ProgressiveColourJpeg, 1, 24},
        {"turned", TurnedColourJpeg, 8, 24},
        {"turned", TurnedColourJpeg, 4, 24},
        {"mirrored", MirroredColourJpeg, 8, 24},
        {"gray", GrayJpeg, 32, 32},
        {"gray", GrayJpeg, 16, 24},
        {"gray", GrayJpeg, 8, 24},
        {"gray", GrayJpeg, 1, 24},
    };
    const CanvasLayout asItIs{CanvasFill::Placed, std::nullopt, Rgb{1, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.bitsPerPixel) + " bits");
        const Bytes jpeg = c.jpeg();
        MemorySink shown;
        WriteJpegAsBmp(CopyOfBytes(jpeg.data(), jpeg.size()), c.sameAsBitsPerPixel, shown);
        const RgbImage expected = PixelsOfBmp(shown.bytes);
        const Converted converted =
            ConvertWithCanvas(jpeg, c.bitsPerPixel, expected.width, expected.height, asItIs);
        EXPECT_EQ(converted.canvas.pixels, expected.pixels);
    }
}

// The canvas's full colours come from the decoding the bitmap is made of, and leave its palette
// and dithering as they are: at 8 bits and fewer the file is the same byte for byte with a
// canvas taking the rows and without one.
TEST(CanvasFromTheConversion, LeavesTheBitmapOfEightBitsAndFewerAsItIsWithoutOne) {
    const std::pair<const char*, Bytes (*)()> jpegs[] = {
        {"colour", ColourJpeg},       {"progressive", ProgressiveColourJpeg},
        {"turned", TurnedColourJpeg}, {"mirrored", MirroredColourJpeg},
        {"gray", GrayJpeg},
    };
    const CanvasLayout cover{CanvasFill::Cover, {}, {}};
    for (const auto& [name, make] : jpegs) {
        for (const int bits : {8, 4, 1}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(bits) + " bits");
            const Bytes jpeg = make();
            MemorySink alone;
            WriteJpegAsBmp(CopyOfBytes(jpeg.data(), jpeg.size()), bits, alone);
            EXPECT_EQ(ConvertWithCanvas(jpeg, bits, 20, 20, cover).bmp, alone.bytes);
        }
    }
}

// Covering comes from the full-size rows: the same screen as the decoded picture covered.
TEST(CanvasFromTheConversion, CoversTheScreenFromTheFullSizeRows) {
    const Bytes jpeg = EncodeJpeg(MarkedPicture(900), 95, ChromaSampling::Quarter);
    const CanvasLayout cover{CanvasFill::Cover, {}, {}};
    const RgbImage expected = LaidOutCanvasOf(DecodedRgb(jpeg), 400, 300, cover);
    for (const int bits : {32, 24, 16}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        const Converted converted = ConvertWithCanvas(jpeg, bits, 400, 300, cover);
        ExpectCoveredAsMarked(converted.canvas, 24, 2);
        EXPECT_EQ(converted.canvas.pixels, expected.pixels);
    }
}

// A file past the scan limit is refused while libjpeg reads it, before the canvas gets a row.
TEST(CanvasFromTheConversion, AJpegOf500ScansGivesItsCanvasAndOneOf501NoRow) {
    const Bytes progressive = ProgressiveGradientJpeg(64, 48);
    const CanvasLayout cover{CanvasFill::Cover, {}, {}};
    EXPECT_EQ(ConvertWithCanvas(WithRefinementScanRepeated(progressive, 500), 32, 16, 12, cover)
                  .canvas.width,
              16u);
    const Bytes scans501 = WithRefinementScanRepeated(progressive, 501);
    LaidOutCanvas canvas(16, 12, cover);
    MemorySink sink;
    try {
        WriteJpegAsBmp(CopyOfBytes(scans501.data(), scans501.size()), 32, sink, &canvas);
        ADD_FAILURE() << "501 scans decoded";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.JpegMessageCode(), JERR_BAD_PROGRESSION);
    }
    EXPECT_THROW(canvas.Take(), std::logic_error) << "the canvas was begun";
    EXPECT_TRUE(sink.bytes.empty());
}

// The picture's pixels in another order, with a reserved byte of its own for Bgrx.
std::vector<unsigned char> InOrder(const RgbImage& picture, PixelOrder order) {
    std::vector<unsigned char> bytes;
    for (std::size_t at = 0; at < picture.pixels.size(); at += 3) {
        const unsigned char* rgb = &picture.pixels[at];
        if (order == PixelOrder::Rgb) {
            bytes.insert(bytes.end(), rgb, rgb + 3);
        } else {
            bytes.insert(bytes.end(), {rgb[2], rgb[1], rgb[0]});
            if (order == PixelOrder::Bgrx) bytes.push_back(0x5A);
        }
    }
    return bytes;
}

template <typename Builder>
RgbImage Built(Builder builder, const RgbImage& picture, PixelOrder order) {
    const std::vector<unsigned char> bytes = InOrder(picture, order);
    const std::size_t rowBytes = std::size_t{picture.width} * BytesPerPixel(order);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        builder.AddRow(bytes.data() + y * rowBytes);
    return builder.Take();
}

TEST(PixelOrders, GiveTheSameCanvasAndCoverAsRedGreenBlue) {
    const RgbImage picture = NoisePicture(45, 23);
    const CanvasLayout tiled{CanvasFill::Tiled, CanvasOrigin{-7, 5}, {}};
    const CanvasLayout placed{CanvasFill::Placed, CanvasOrigin{-9, 4}, Rgb{9, 8, 7}};
    for (const PixelOrder order : {PixelOrder::Rgb, PixelOrder::Bgr, PixelOrder::Bgrx}) {
        SCOPED_TRACE(static_cast<int>(order));
        EXPECT_EQ(Built(CanvasComposer(45, 23, order, 100, 70, tiled), picture, order).pixels,
                  LaidOutCanvasOf(picture, 100, 70, tiled).pixels);
        EXPECT_EQ(Built(CanvasComposer(45, 23, order, 30, 20, placed), picture, order).pixels,
                  LaidOutCanvasOf(picture, 30, 20, placed).pixels);
        EXPECT_EQ(Built(CoverResampler(45, 23, order, 17, 11), picture, order).pixels,
                  Built(CoverResampler(45, 23, PixelOrder::Rgb, 17, 11), picture, PixelOrder::Rgb)
                      .pixels);
    }
}

// Every screen pixel as the plain definition gives it: the average of the source over the
// screen pixel's area, in doubles, with the scale that covers and the crop centred.
RgbImage ReferenceCover(const RgbImage& source, std::uint32_t width, std::uint32_t height) {
    const double scale = std::max(double(width) / source.width, double(height) / source.height);
    const double step = 1 / scale;
    const double left = (source.width - width * step) / 2;
    const double top = (source.height - height * step) / 2;
    const auto overlap = [](double from, double to, std::uint32_t pixel) {
        return std::max(0.0, std::min(to, pixel + 1.0) - std::max(from, double(pixel)));
    };
    RgbImage cover;
    cover.width = width;
    cover.height = height;
    cover.pixels.resize(std::size_t{width} * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        const double y0 = top + y * step;
        for (std::uint32_t x = 0; x < width; ++x) {
            const double x0 = left + x * step;
            double sum[3] = {};
            for (std::uint32_t sy = 0; sy < source.height; ++sy) {
                const double wy = overlap(y0, y0 + step, sy);
                if (wy == 0) continue;
                for (std::uint32_t sx = 0; sx < source.width; ++sx) {
                    const double w = wy * overlap(x0, x0 + step, sx) * scale * scale;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * source.Row(sy)[sx * 3 + c];
                }
            }
            for (int c = 0; c < 3; ++c)
                cover.Row(y)[x * 3 + c] =
                    static_cast<unsigned char>(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
    return cover;
}

TEST(CoverResampling, IsTheAreaAverageOfTheSourceUnderEachScreenPixel) {
    struct Case {
        std::uint32_t width, height, screenWidth, screenHeight;
    };
    const Case cases[] = {
        {97, 61, 40, 30},   // shrunk by 2.03, wider than the screen: columns cropped
        {301, 113, 64, 48}, // shrunk by 2.35, a column spanning partial pixels at both ends
        {250, 250, 7, 5},   // shrunk by 35: long runs of whole pixels
        {7, 5, 64, 48},     // enlarged
        {64, 48, 64, 48},   // its own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " +
                     std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
        const RgbImage source = NoisePicture(c.width, c.height);
        const RgbImage cover = Built(
            CoverResampler(c.width, c.height, PixelOrder::Bgrx, c.screenWidth, c.screenHeight),
            source, PixelOrder::Bgrx);
        const RgbImage reference = ReferenceCover(source, c.screenWidth, c.screenHeight);
        ASSERT_EQ(cover.pixels.size(), reference.pixels.size());
        for (std::size_t i = 0; i < cover.pixels.size(); ++i)
            ASSERT_NEAR(cover.pixels[i], reference.pixels[i], 1) << "byte " << i;
    }
}

} // namespace

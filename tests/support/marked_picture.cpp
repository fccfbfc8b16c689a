// The test pictures of the logon screens: the marked picture and its checks, noise, the BMP file
// and the baseline check.
#include "support/marked_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace orvanel::test {

namespace {
// Paints a test picture whose colours reveal how it was later scaled and cropped, and checks such
// a result by looking for those colours. MarkedPicture and ExpectCoveredAsMarked share these
// constants and the same proportions, so a change to one must be matched in the other. The
// remaining functions make repeatable noise, write a picture as BMP bytes and look for JPEG frame
// markers. Pixels are three bytes in red, green, blue order throughout, except in the BMP output.
const Colour kGray{128, 128, 128};
const Colour kRed{230, 20, 20};
const Colour kGreen{20, 220, 20};
const Colour kBlue{20, 20, 230};

bool Near(const unsigned char* pixel, Colour colour, int tolerance) {
    return std::abs(pixel[0] - colour.red) <= tolerance &&
           std::abs(pixel[1] - colour.green) <= tolerance &&
           std::abs(pixel[2] - colour.blue) <= tolerance;
}

// Writes the low size bytes of value, lowest first: 54 in four bytes becomes 36 00 00 00 in
// hexadecimal. The vector must already reach at + size.
void PutLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value,
                     int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}
} // namespace

// x1 and y1 are exclusive, and nothing is clipped: the rectangle must lie inside the picture.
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

RgbImage MarkedPicture(std::uint32_t height) {
    RgbImage picture;
    picture.width = height * 2;
    picture.height = height;
    picture.pixels.assign(std::size_t{picture.width} * height * 3, 0);
    // For a height of 600 the picture is 1200 wide and columns 200 to 999 stay visible, 800 x 600
    // or 4:3. The corner marks are 60 wide and the red square covers columns 450 to 749 and rows
    // 150 to 449.
    const std::uint32_t visibleFrom = height / 3;
    const std::uint32_t visibleTo = picture.width - height / 3;
    const std::uint32_t mark = height / 10;
    // Later fills paint over earlier ones, so the background comes first and the marks last.
    Fill(picture, 0, 0, picture.width, height, kGray);
    Fill(picture, 0, 0, visibleFrom, height, kBlue);
    Fill(picture, visibleTo, 0, picture.width, height, kBlue);
    for (const std::uint32_t x : {visibleFrom, visibleTo - mark}) {
        for (const std::uint32_t y : {0u, height - mark})
            Fill(picture, x, y, x + mark, y + mark, kGreen);
    }
    const std::uint32_t half = height / 4;
    // The width is twice the height, so height is also the middle column.
    Fill(picture, height - half, height / 2 - half, height + half, height / 2 + half, kRed);
    return picture;
}

void ExpectCoveredAsMarked(const RgbImage& screen, int tolerance, std::uint32_t edgeInset) {
    const std::uint32_t w = screen.width;
    const std::uint32_t h = screen.height;
    // A quarter of a mark's size: on an 800 x 600 screen the samples lie 15 pixels in, well inside
    // the 60-pixel green marks and away from their blurred borders.
    const std::uint32_t inset = h / 40;
    for (const std::uint32_t x : {inset, w - 1 - inset}) {
        for (const std::uint32_t y : {inset, h - 1 - inset}) {
            EXPECT_TRUE(Near(screen.Row(y) + x * 3, kGreen, tolerance)) << x << "," << y;
        }
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        for (const std::uint32_t x : {edgeInset, w - 1 - edgeInset}) {
            const unsigned char* pixel = screen.Row(y) + x * 3;
            // Ends the whole check at the first blue pixel, so one uncropped strip does not report
            // a failure for every row.
            ASSERT_FALSE(pixel[2] > 150 && pixel[0] < 100)
                << "blue strip not cropped at " << x << "," << y;
        }
    }
    // The red square's extent along the middle row and the middle column.
    auto redRun = [&](bool across, std::uint32_t& first, std::uint32_t& last) {
        const std::uint32_t length = across ? w : h;
        // Without any red, first stays at length and last at 0; the unsigned difference below then
        // wraps to a huge number and the size check fails.
        first = length;
        last = 0;
        for (std::uint32_t i = 0; i < length; ++i) {
            const unsigned char* pixel =
                across ? screen.Row(h / 2) + i * 3 : screen.Row(i) + (w / 2) * 3;
            // Wide limits, so that scaling and JPEG losses still count as red, while gray (128)
            // and green (20) fail on the first channel.
            if (pixel[0] > 180 && pixel[1] < 80) {
                first = std::min(first, i);
                last = i;
            }
        }
    };
    std::uint32_t left, right, top, bottom;
    redRun(true, left, right);
    redRun(false, top, bottom);
    // Both ends are inclusive, hence the 1: on an 800 x 600 screen columns 250 to 549 give 300,
    // half the height, with their centre at 399.5.
    const double width = right - left + 1.0;
    const double height = bottom - top + 1.0;
    EXPECT_NEAR(width, h / 2.0, 2.0);
    EXPECT_NEAR(height, width, 2.0) << "aspect ratio changed";
    EXPECT_NEAR((left + right) / 2.0, (w - 1) / 2.0, 1.5);
    EXPECT_NEAR((top + bottom) / 2.0, (h - 1) / 2.0, 1.5);
}

std::vector<unsigned char> BmpFileOf(const RgbImage& picture) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
    const std::uint32_t stride = (picture.width * 3 + 3) & ~3u;
    const std::uint32_t offset = 14 + 40;
    std::vector<unsigned char> bytes(offset + std::size_t{stride} * picture.height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLittleEndian(bytes, 10, offset, 4);
    PutLittleEndian(bytes, 14, 40, 4);
    PutLittleEndian(bytes, 18, picture.width, 4);
    // A positive height marks the rows as stored bottom-up, which the loop below follows. Header
    // fields not set here stay 0, among them the compression, which means uncompressed.
    PutLittleEndian(bytes, 22, picture.height, 4);
    PutLittleEndian(bytes, 26, 1, 2);
    PutLittleEndian(bytes, 28, 24, 2);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const unsigned char* from = picture.Row(picture.height - 1 - y);
        unsigned char* to = &bytes[offset + std::size_t{y} * stride];
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            to[x * 3] = from[x * 3 + 2];
            to[x * 3 + 1] = from[x * 3 + 1];
            to[x * 3 + 2] = from[x * 3];
        }
    }
    return bytes;
}

RgbImage NoisePicture(std::uint32_t width, std::uint32_t height) {
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t{width} * height * 3);
    // The fixed seed and the standard's exact definition of this generator make the bytes the same
    // on every run.
    std::mt19937 random(7);
    for (unsigned char& byte : picture.pixels)
        byte = static_cast<unsigned char>(random());
    return picture;
}

bool IsBaselineJpeg(const std::vector<unsigned char>& jpeg) {
    bool baseline = false;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF) continue;
        // A baseline marker found earlier does not settle it, so the search goes on to the end;
        // empty input gives false.
        if (jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2) return false;
        baseline = baseline || jpeg[i + 1] == 0xC0;
    }
    return baseline;
}

} // namespace orvanel::test

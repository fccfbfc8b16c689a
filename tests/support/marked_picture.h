// The logon screens' test pictures: one whose centre and corners are marked, for checking that a
// picture scaled to cover a 4:3 screen keeps its aspect ratio, stays centred and is cropped where
// it should be; noise; and their files.
#pragma once

#include "picture/rgb_image.h"

#include <cstdint>
#include <vector>

namespace orvanel::test {

struct Colour {
    int red, green, blue;
};

void Fill(RgbImage& picture, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
          Colour colour);

// A picture twice as wide as high: covering a 4:3 screen shows the middle two thirds of its
// width. That middle part has green corners and a red centred square; the strips that must be
// cropped away are blue.
RgbImage MarkedPicture(std::uint32_t height);

// Checks a 4:3 picture made from MarkedPicture: green in every corner, no blue at the edges
// (from edgeInset columns in, as JPEG's chroma blurs the strips' border), and the red square
// centred and square.
void ExpectCoveredAsMarked(const RgbImage& screen, int tolerance, std::uint32_t edgeInset = 0);

// A picture of random bytes (the same ones every time), which compresses badly.
RgbImage NoisePicture(std::uint32_t width, std::uint32_t height);

// Whether the JPEG is baseline: a baseline frame header and no extended or progressive one.
bool IsBaselineJpeg(const std::vector<unsigned char>& jpeg);

// The picture as the bytes of a 24-bit bottom-up BMP file.
std::vector<unsigned char> BmpFileOf(const RgbImage& picture);

} // namespace orvanel::test

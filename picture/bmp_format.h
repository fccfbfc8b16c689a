// Layout and bytes of the BMP files the converter writes: sizes, headers, colour tables, rows.
#pragma once

#include "picture/rgb_colour.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvanel {

// Sizes and offsets of an uncompressed, bottom-up BMP with the plain 40-byte info header.
struct BmpLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitsPerPixel = 0;
    std::uint32_t stride = 0;            // bytes per row, padded to a multiple of 4
    std::uint32_t colorTableEntries = 0; // 256, 16 or 2 at 8, 4 or 1 bits per pixel, else 0
    std::uint32_t pixelOffset = 0;       // 14 + 40 + 4 bytes per colour-table entry
    std::uint32_t imageSize = 0;         // stride x height
    std::uint32_t fileSize = 0;          // pixelOffset + imageSize
};

// 1, 4, 8, 16, 24 and 32 bits per pixel.
bool IsSupportedBitsPerPixel(int bitsPerPixel);
// The supported depth nearest at or above bitsPerPixel (a 15-bit display gets 16 bits); 32
// above that, 1 below 1.
int SupportedBitsPerPixelFor(int bitsPerPixel);

// The layout of a width x height picture at a supported depth, or nothing when the file's size
// would not fit the format's 32-bit fields.
std::optional<BmpLayout> PlanBmp(std::uint32_t width, std::uint32_t height, int bitsPerPixel);

// File header, info header and colour table: the file's first layout.pixelOffset bytes. The
// colours fill the table from its start; entries beyond them are black.
std::vector<unsigned char> BmpHeaderBytes(const BmpLayout& layout, const std::vector<Rgb>& colors);

// The colour table used below 8 bits per pixel: the 16 standard VGA colours at 4 bits, black and
// white at 1 bit.
const std::vector<Rgb>& FixedColorTable(int bitsPerPixel);

// For each colour, the index of the nearest entry of table (RGB distance; the first on ties).
std::vector<std::uint8_t> NearestEntries(const std::vector<Rgb>& colors,
                                         const std::vector<Rgb>& table);

// Pixel packing into one file row. Bytes past the last pixel's byte (the row padding) are not
// touched. PackBgrRow takes blue, green, red triplets and writes 32, 24 or 16 bits per pixel
// (16: blue in bits 0-4, green 5-9, red 10-14); PackIndexRow takes one colour-table index per
// pixel and writes 8, 4 or 1 bits per pixel, the leftmost pixel in the highest bits.
void PackBgrRow(const unsigned char* bgr, std::uint32_t width, int bitsPerPixel,
                unsigned char* out);
// Clears the fourth byte of each of width 32-bit pixels (blue, green, red, reserved).
void ClearReservedBytes(unsigned char* bgrx, std::uint32_t width);
void PackIndexRow(const unsigned char* indices, std::uint32_t width, int bitsPerPixel,
                  unsigned char* out);

} // namespace orvanel

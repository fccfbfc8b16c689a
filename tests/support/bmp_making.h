// BMP files made for tests in every layout GDI reads (core, info, V4 and V5 headers; palettes,
// RLE, 16, 24 and 32 bits, bit fields; bottom-up and top-down), and bare headers declaring any
// size.
#pragma once

#include "picture/rgb_image.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace orvanel::test {

enum class BmpHeaderKind { Core, Info, V4, V5 };

// How the pixels are stored: at 1, 4 and 8 bits through a table of the picture's colours (in the
// order they first appear, so that the top-left pixel's colour is entry 0), RLE4 and RLE8 with
// runs, absolute runs, skips over entry-0 pixels and row ends, 16 bits as 5-5-5 or in bit fields
// as 5-6-5, 24 bits, 32 bits plain or in bit fields with red in the low byte.
enum class BmpPixels {
    Palette1,
    Palette4,
    Palette8,
    Rle4,
    Rle8,
    Rgb555,
    Fields565,
    Bgr24,
    Bgrx32,
    Fields32
};

struct BmpVariant {
    const char* name;
    BmpHeaderKind header;
    BmpPixels pixels;
    bool topDown = false;
    std::uint32_t colorsUsed = 0; // 0: a full table at 8 bits and fewer
    // Where bfOffBits puts the pixels: 0 right after the table (bfOffBits itself written as 0
    // when offBitsZero), or this many bytes further.
    std::uint32_t gapBeforePixels = 0;
    bool offBitsZero = false;
};

// The variant's name, for GoogleTest.
void PrintTo(const BmpVariant& variant, std::ostream* out);

// Every layout above in the headers that can hold it, bottom-up and top-down, with short
// tables, a gap before the pixels and a bfOffBits of 0.
std::vector<BmpVariant> EveryBmpVariant();
int BitsPerPixelOf(BmpPixels pixels);

// A width x height picture of colourCount (2 to 6) colours for every layout: the first colour
// (not black) fills the four left columns and the two right ones of every other row, and the
// others alternate in pairs and single pixels, so that RLE needs each of its codes.
RgbImage FewColourPicture(std::uint32_t width, std::uint32_t height, int colourCount);

// The picture as a BMP file in the variant's layout. The picture must have few enough colours
// for a palette layout, and its colours survive 16-bit layouts only to within 8 of a component.
std::vector<unsigned char> BmpFileIn(const RgbImage& picture, const BmpVariant& variant);

// A file header and a 40-byte info header (nothing more) declaring width x height at
// bitsPerPixel, uncompressed or with compression (BI_RLE8 1, BI_RLE4 2, ...), and a colour table
// of tableEntries black entries.
std::vector<unsigned char> BmpHeaderOnly(std::int32_t width, std::int32_t height, int bitsPerPixel,
                                         std::uint32_t compression = 0,
                                         std::uint32_t tableEntries = 0);

// Writes a little-endian number of size bytes at at.
void PutLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value,
                     int size);

// A 40 x 20 BMP at 24 bits whose bfOffBits (0xFFFFFFF0) puts its pixels far beyond its end; the
// white rows stored right after its header are not its pixels.
std::vector<unsigned char> BmpWithPixelsFarBeyondItsEnd();
// A 1-bit BMP header declaring 20000 x 20000 pixels, with 16 bytes of them.
std::vector<unsigned char> HugeOneBitBmpWithSixteenBytes();

} // namespace orvanel::test

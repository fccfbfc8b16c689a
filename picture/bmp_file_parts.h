// Finding a BMP file's picture in its bytes for GDI to read from memory: the headers checked and
// every size the picture needs computed in 64 bits, before anything of that size exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanel {

// The largest block a picture may need: a 32-bit process cannot hold a larger one, and GDI's
// sizes are signed 32-bit numbers.
constexpr std::uint64_t kLargestPictureBlock = 0x7FFFFFFF;

enum class BmpFileVerdict {
    NotABitmap, // no BMP that GDI reads: signature, header, depth or compression
    TooLarge,   // the picture (its DIB section or its rows at 24 bits) would not fit one block
    Readable,
};

// What GDI is handed to read the picture. Both descriptions are a BITMAPINFO as GDI reads it: a
// 40-byte BITMAPINFOHEADER, the three colour masks when the compression is BI_BITFIELDS, and
// the colour table in RGBQUADs, whatever header the file has (core, info, V4 or V5).
struct BmpFileParts {
    std::uint32_t width = 0;
    std::uint32_t height = 0;               // rows, stored bottom-up or top-down
    std::vector<unsigned char> bitsInfo;    // describes the file's pixel data as it is
    std::vector<unsigned char> sectionInfo; // the same picture uncompressed, for the DIB section
    std::size_t bitsOffset = 0;             // where the pixel data starts in the file
    // The bytes GDI reads from bitsOffset: the rows of an uncompressed picture; for RLE the
    // declared data size (the rest of the file when none is declared), never more than the file
    // holds.
    std::size_t bitsSize = 0;
    // How many of them the file holds from bitsOffset; rows cut off at the file's end are read
    // as zeros, as GDI reads them from a file.
    std::size_t bitsPresent = 0;
    std::size_t rgbRowBytes = 0; // the picture's rows at 24 bits, each padded to 4 bytes
};

struct BmpFileCheck {
    BmpFileVerdict verdict = BmpFileVerdict::NotABitmap;
    BmpFileParts parts; // filled when Readable
};

// Checks the file's bytes: a BITMAPFILEHEADER, then a core (12), info (40), V4 (108) or V5 (124)
// header; 1, 4, 8, 16, 24 or 32 bits per pixel in one plane; uncompressed, BI_BITFIELDS at 16
// and 32 bits, RLE8 at 8 and RLE4 at 4 bits (bottom-up). A bfOffBits of 0 puts the pixels right
// after the colour table. At 8 bits and fewer the table has biClrUsed entries (all when 0 or
// more than the depth holds); above 8 bits a table is not read.
BmpFileCheck CheckBmpFile(const unsigned char* bytes, std::size_t size);

} // namespace orvanel

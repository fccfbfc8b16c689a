// Finding a BMP file's picture in its bytes, every size checked in 64 bits.
#include "picture/bmp_file_parts.h"

#include "picture/bmp_format.h"

#include <algorithm>

namespace orvanel {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kMasksSize = 12;
// Where a V4 or V5 header keeps its red, green and blue masks.
constexpr std::size_t kMasksInHeader = 40;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

std::uint32_t Get16(const unsigned char* at) {
    return at[0] | static_cast<std::uint32_t>(at[1]) << 8;
}
std::uint32_t Get32(const unsigned char* at) {
    return Get16(at) | Get16(at + 2) << 16;
}
void Put32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The header's fields that decide the picture, the core header's widened.
struct Header {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: top-down rows
    std::uint32_t planes = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
};

bool ReadHeader(const unsigned char* bytes, std::size_t size, Header& header) {
    if (size < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const unsigned char* info = bytes + kFileHeaderSize;
    header.size = Get32(info);
    if (header.size != kCoreHeaderSize && header.size != kInfoHeaderSize &&
        header.size != kV4HeaderSize && header.size != kV5HeaderSize) {
        return false;
    }
    if (size - kFileHeaderSize < header.size) return false;
    if (header.size == kCoreHeaderSize) {
        header.width = Get16(info + 4);
        header.height = Get16(info + 6);
        header.planes = Get16(info + 8);
        header.bitsPerPixel = Get16(info + 10);
        return true;
    }
    header.width = static_cast<std::int32_t>(Get32(info + 4));
    header.height = static_cast<std::int32_t>(Get32(info + 8));
    header.planes = Get16(info + 12);
    header.bitsPerPixel = Get16(info + 14);
    header.compression = Get32(info + 16);
    header.imageSize = Get32(info + 20);
    header.colorsUsed = Get32(info + 32);
    return true;
}

bool IsRle(std::uint32_t compression) {
    return compression == kRle8 || compression == kRle4;
}

bool IsReadableLayout(const Header& header) {
    if (header.width <= 0 || header.height == 0 || header.planes != 1) return false;
    if (!IsSupportedBitsPerPixel(static_cast<int>(header.bitsPerPixel))) return false;
    switch (header.compression) {
    case kRgb: return true;
    case kBitFields: return header.bitsPerPixel == 16 || header.bitsPerPixel == 32;
    case kRle8: return header.bitsPerPixel == 8 && header.height > 0;
    case kRle4: return header.bitsPerPixel == 4 && header.height > 0;
    default: return false;
    }
}

// Bytes per row, padded to 4 bytes.
std::uint64_t Stride(std::uint64_t width, std::uint32_t bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Whether the DIB section and the rows at 24 bits of width x rows pixels each fit one block.
bool FitsOneBlock(std::uint64_t width, std::uint64_t rows, std::uint32_t bitsPerPixel) {
    // A row at 24 bits takes 3 bytes a pixel and 4 bytes at least: checked first, these bounds
    // keep the products below 2^62.
    if (width * 3 > kLargestPictureBlock || rows * 4 > kLargestPictureBlock) return false;
    return Stride(width, bitsPerPixel) * rows <= kLargestPictureBlock &&
           Stride(width, 24) * rows <= kLargestPictureBlock;
}

// Colour-table entries GDI reads: none above 8 bits.
std::uint32_t TableEntries(const Header& header) {
    if (header.bitsPerPixel > 8) return 0;
    const std::uint32_t full = std::uint32_t{1} << header.bitsPerPixel;
    return header.colorsUsed == 0 || header.colorsUsed > full ? full : header.colorsUsed;
}

// Copies count bytes from the file at offset into to; those past the file's end stay zero.
void CopyFromFile(const unsigned char* bytes, std::size_t size, std::uint64_t offset,
                  std::size_t count, unsigned char* to) {
    if (offset >= size) return;
    const std::size_t present =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset));
    std::copy_n(bytes + offset, present, to);
}

// The BITMAPINFO GDI reads for the header: the masks from after a 40-byte header or from inside
// a V4 or V5 one, and the table in RGBQUADs (a core header's RGBTRIPLEs widened).
std::vector<unsigned char> InfoFor(const Header& header, const unsigned char* bytes,
                                   std::size_t size, std::uint32_t compression,
                                   std::uint32_t imageSize) {
    const bool masks = header.compression == kBitFields;
    const std::uint32_t entries = TableEntries(header);
    std::vector<unsigned char> info(kInfoHeaderSize + (masks ? kMasksSize : 0) + entries * 4, 0);
    Put32(&info[0], kInfoHeaderSize);
    Put32(&info[4], static_cast<std::uint32_t>(header.width));
    Put32(&info[8], static_cast<std::uint32_t>(header.height));
    info[12] = 1;
    info[14] = static_cast<unsigned char>(header.bitsPerPixel);
    Put32(&info[16], compression);
    Put32(&info[20], imageSize);
    Put32(&info[32], entries);

    const std::uint64_t headerEnd = kFileHeaderSize + header.size;
    unsigned char* after = &info[kInfoHeaderSize];
    if (masks) {
        const std::uint64_t from =
            header.size == kInfoHeaderSize ? headerEnd : kFileHeaderSize + kMasksInHeader;
        CopyFromFile(bytes, size, from, kMasksSize, after);
        after += kMasksSize;
    }
    const std::uint64_t tableStart =
        header.size == kInfoHeaderSize && masks ? headerEnd + kMasksSize : headerEnd;
    if (header.size == kCoreHeaderSize) {
        for (std::uint32_t i = 0; i < entries; ++i)
            CopyFromFile(bytes, size, tableStart + std::uint64_t{i} * 3, 3, after + i * 4);
    } else {
        CopyFromFile(bytes, size, tableStart, entries * 4, after);
    }
    return info;
}

// Where the pixels start when bfOffBits is 0: after the masks and the table as stored.
std::uint64_t PixelsAfterTable(const Header& header) {
    std::uint64_t end = kFileHeaderSize + header.size;
    if (header.size == kInfoHeaderSize && header.compression == kBitFields) end += kMasksSize;
    const std::uint64_t stored = header.bitsPerPixel > 8 ? header.colorsUsed : TableEntries(header);
    return end + stored * (header.size == kCoreHeaderSize ? 3 : 4);
}

} // namespace

BmpFileCheck CheckBmpFile(const unsigned char* bytes, std::size_t size) {
    BmpFileCheck check;
    Header header;
    if (!ReadHeader(bytes, size, header) || !IsReadableLayout(header)) return check;

    const std::uint64_t width = static_cast<std::uint64_t>(header.width);
    const std::uint64_t rows =
        static_cast<std::uint64_t>(header.height < 0 ? -header.height : header.height);
    if (!FitsOneBlock(width, rows, header.bitsPerPixel)) {
        check.verdict = BmpFileVerdict::TooLarge;
        return check;
    }
    const std::uint64_t sectionBytes = Stride(width, header.bitsPerPixel) * rows;

    const std::uint64_t storedOffset = Get32(bytes + 10);
    const std::uint64_t bitsOffset =
        std::min<std::uint64_t>(storedOffset != 0 ? storedOffset : PixelsAfterTable(header), size);
    const std::uint64_t present = size - bitsOffset;
    const bool rle = IsRle(header.compression);
    // RLE data ends where the header says, or without a size given at the file's end; never
    // past the file's end.
    std::uint64_t bitsSize = sectionBytes;
    if (rle) {
        bitsSize =
            header.imageSize == 0 ? present : std::min<std::uint64_t>(header.imageSize, present);
    }

    BmpFileParts& parts = check.parts;
    parts.width = static_cast<std::uint32_t>(width);
    parts.height = static_cast<std::uint32_t>(rows);
    parts.bitsInfo = InfoFor(header, bytes, size, header.compression,
                             static_cast<std::uint32_t>(rle ? bitsSize : 0));
    parts.sectionInfo = InfoFor(header, bytes, size, rle ? kRgb : header.compression, 0);
    parts.bitsOffset = static_cast<std::size_t>(bitsOffset);
    parts.bitsSize = static_cast<std::size_t>(bitsSize);
    parts.bitsPresent = static_cast<std::size_t>(std::min(present, bitsSize));
    parts.rgbRowBytes = static_cast<std::size_t>(Stride(width, 24) * rows);
    check.verdict = BmpFileVerdict::Readable;
    return check;
}

} // namespace orvanel

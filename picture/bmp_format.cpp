// Layout and bytes of the BMP files the converter writes.
#include "picture/bmp_format.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace orvanel {

namespace {

// Builds uncompressed BMP files piece by piece in memory. PlanBmp does the size arithmetic once,
// and BmpHeaderBytes copies its results into the header without checking them again, so a layout
// should come from PlanBmp. Pixel rows are then packed one per call: PackBgrRow for 16 bits and
// up, PackIndexRow for the colour-table depths, with indices that NearestEntries can work out
// against a table such as FixedColorTable's. The packers know nothing of the layout, so the caller
// supplies buffers large enough for the row and deals with its padding.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColorEntrySize = 4;

std::uint32_t ColorTableEntries(int bitsPerPixel) {
    return bitsPerPixel <= 8 ? std::uint32_t{1} << bitsPerPixel : 0;
}

// Writes the low byte first whatever the machine's own byte order, and needs no alignment. Bits
// above the lowest 16 are dropped.
void Put16(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

std::uint32_t Get32(const unsigned char* at) {
    // The top byte is widened before its shift, because as a plain int a value of 128 or more
    // would reach the sign bit.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Left as a square, since only comparisons need it. With channels of 0 to 255 the largest sum is 3
// x 255 x 255 = 195075, well within an int.
unsigned SquaredDistance(const Rgb& a, const Rgb& b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return static_cast<unsigned>(red * red + green * green + blue * blue);
}

} // namespace

bool IsSupportedBitsPerPixel(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
    }
}

int SupportedBitsPerPixelFor(int bitsPerPixel) {
    // The list must stay in ascending order, because the first depth that is large enough wins: 5
    // gives 8.
    for (const int supported : {1, 4, 8, 16, 24})
        if (bitsPerPixel <= supported) return supported;
    return 32;
}

std::optional<BmpLayout> PlanBmp(std::uint32_t width, std::uint32_t height, int bitsPerPixel) {
    if (!IsSupportedBitsPerPixel(bitsPerPixel)) throw std::invalid_argument("unsupported depth");
    constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    // Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words
    // or 16 bytes. Width is widened first so that the product cannot wrap.
    const std::uint64_t stride = (std::uint64_t{width} * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t entries = ColorTableEntries(bitsPerPixel);
    // At 8 bits this is 14 + 40 + 256 x 4 = 1078.
    const std::uint64_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + entries * kColorEntrySize;
    // stride < 2^35 and height < 2^32, so neither product nor sum wraps in 64 bits.
    const std::uint64_t imageSize = stride * height;
    const std::uint64_t fileSize = pixelOffset + imageSize;
    // The offset and the image size are both parts of this sum, so this one check covers narrowing
    // them below as well.
    if (fileSize > limit) return std::nullopt;

    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = bitsPerPixel;
    layout.stride = static_cast<std::uint32_t>(stride);
    layout.colorTableEntries = static_cast<std::uint32_t>(entries);
    layout.pixelOffset = static_cast<std::uint32_t>(pixelOffset);
    layout.imageSize = static_cast<std::uint32_t>(imageSize);
    layout.fileSize = static_cast<std::uint32_t>(fileSize);
    return layout;
}

std::vector<unsigned char> BmpHeaderBytes(const BmpLayout& layout, const std::vector<Rgb>& colors) {
    // The buffer has room for exactly colorTableEntries entries, so more colours would be written
    // past its end.
    if (colors.size() > layout.colorTableEntries) throw std::invalid_argument("too many colours");
    // The zero fill matters: header fields not written below, each entry's fourth byte and the
    // unused entries all rely on it.
    std::vector<unsigned char> bytes(layout.pixelOffset, 0);
    unsigned char* file = bytes.data();
    file[0] = 'B';
    file[1] = 'M';
    Put32(file + 2, layout.fileSize);
    Put32(file + 10, layout.pixelOffset); // the two reserved words at 6 and 8 stay 0

    unsigned char* info = file + kFileHeaderSize;
    Put32(info + 0, kInfoHeaderSize);
    Put32(info + 4, layout.width);
    Put32(info + 8, layout.height); // positive: bottom-up rows
    Put16(info + 12, 1);            // planes
    Put16(info + 14, static_cast<std::uint32_t>(layout.bitsPerPixel));
    Put32(info + 20, layout.imageSize); // compression at 16 stays 0, resolutions at 24 and 28 too
    // The whole table is declared, not just the colours passed in, so that the count agrees with
    // pixelOffset.
    Put32(info + 32, layout.colorTableEntries); // colours used; colours important at 36 stays 0

    unsigned char* entry = info + kInfoHeaderSize;
    for (const Rgb& color : colors) {
        entry[0] = color.blue;
        entry[1] = color.green;
        entry[2] = color.red;
        entry += kColorEntrySize;
    }
    return bytes;
}

// Each table is built once and stays valid until the program ends, so callers may keep the
// reference. A colour's position is its pixel value, so reordering a table changes what packed
// pixels mean.
const std::vector<Rgb>& FixedColorTable(int bitsPerPixel) {
    static const std::vector<Rgb> vga = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    static const std::vector<Rgb> blackAndWhite = {{0, 0, 0}, {255, 255, 255}};
    switch (bitsPerPixel) {
    case 4: return vga;
    case 1: return blackAndWhite;
    default: throw std::invalid_argument("no fixed colour table at this depth");
    }
}

std::vector<std::uint8_t> NearestEntries(const std::vector<Rgb>& colors,
                                         const std::vector<Rgb>& table) {
    // An index must fit one byte, and the search below starts from entry 0, which must exist.
    if (table.empty() || table.size() > 256) throw std::invalid_argument("bad colour table");
    std::vector<std::uint8_t> nearest;
    nearest.reserve(colors.size());
    for (const Rgb& color : colors) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < table.size(); ++i) {
            // The strict comparison keeps the earlier entry on a tie: red 64 alone is 4096 from
            // both black and red 128 in the VGA table, and gets black, index 0.
            if (SquaredDistance(color, table[i]) < SquaredDistance(color, table[best])) best = i;
        }
        nearest.push_back(static_cast<std::uint8_t>(best));
    }
    return nearest;
}

void PackBgrRow(const unsigned char* bgr, std::uint32_t width, int bitsPerPixel,
                unsigned char* out) {
    switch (bitsPerPixel) {
    case 32: {
        // Four pixels at a time: three words of blue, green, red bytes become four words.
        std::uint32_t x = 0;
        for (; x + 4 <= width; x += 4, bgr += 12, out += 16) {
            // The first word also holds the second pixel's blue in its top byte, the second word
            // ends with the third pixel's blue and green, and the third starts with that pixel's
            // red. The masks and shifts below regroup them and leave each reserved byte 0.
            const std::uint32_t a = Get32(bgr), b = Get32(bgr + 4), c = Get32(bgr + 8);
            Put32(out, a & 0xFFFFFF);
            Put32(out + 4, a >> 24 | (b & 0xFFFF) << 8);
            Put32(out + 8, b >> 16 | (c & 0xFF) << 16);
            Put32(out + 12, c >> 8);
        }
        // Takes the last 0 to 3 pixels singly, as a further group of three words would read past
        // the row's end.
        for (; x < width; ++x, bgr += 3, out += 4) {
            out[0] = bgr[0];
            out[1] = bgr[1];
            out[2] = bgr[2];
            out[3] = 0;
        }
        break;
    }
    case 24: std::memcpy(out, bgr, std::size_t{width} * 3); break;
    case 16:
        for (std::uint32_t x = 0; x < width; ++x, bgr += 3, out += 2) {
            // Keeps the top 5 bits of each channel and leaves bit 15 clear: blue 255, green 128,
            // red 8 gives 31 + (16 << 5) + (1 << 10) = 1567.
            Put16(out, (bgr[0] >> 3) | (bgr[1] >> 3) << 5 | (bgr[2] >> 3) << 10);
        }
        break;
    default: throw std::invalid_argument("not a true-colour depth");
    }
}

void ClearReservedBytes(unsigned char* bgrx, std::uint32_t width) {
    // Four pixels a turn: fewer loop steps, and faster than one at a time.
    unsigned char* reserved = bgrx + 3;
    std::uint32_t x = 0;
    for (; x + 4 <= width; x += 4, reserved += 16) {
        reserved[0] = 0;
        reserved[4] = 0;
        reserved[8] = 0;
        reserved[12] = 0;
    }
    // The pointer already stands at the reserved byte of the first pixel left over.
    for (; x < width; ++x, reserved += 4)
        *reserved = 0;
}

void PackIndexRow(const unsigned char* indices, std::uint32_t width, int bitsPerPixel,
                  unsigned char* out) {
    if (bitsPerPixel == 8) {
        std::memcpy(out, indices, width);
        return;
    }
    if (bitsPerPixel != 4 && bitsPerPixel != 1) throw std::invalid_argument("not a palette depth");
    const unsigned perByte = 8 / bitsPerPixel;
    for (std::uint32_t x = 0; x < width; x += perByte) {
        unsigned byte = 0;
        for (unsigned i = 0; i < perByte; ++i) {
            byte <<= bitsPerPixel;
            // The shift happens even past the row's end, so a partly filled last byte stays
            // left-aligned: indices 1, 0, 1 at 1 bit give binary 10100000. Indices are not masked,
            // so each must fit the depth or it would spill into its neighbour's bits.
            if (x + i < width) byte |= indices[x + i];
        }
        *out++ = static_cast<unsigned char>(byte);
    }
}

} // namespace orvanel

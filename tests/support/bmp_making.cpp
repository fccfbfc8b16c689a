// BMP files made for tests in every layout GDI reads, and bare headers.
#include "support/bmp_making.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace orvanel::test {

namespace {

using Bytes = std::vector<unsigned char>;
using Colour = std::array<unsigned char, 3>; // red, green, blue

// Builds BMP files byte by byte in memory. BmpFileIn collects the picture's colours into a table,
// works out where table and pixels start, has PixelData encode the rows, and then writes headers,
// masks, table and pixels into one zero-filled buffer. The same palette vector serves the row
// encoders and the table, so indices and entries agree. BmpHeaderOnly writes just the headers and
// an empty table, for sizes that no real picture need back up.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kSrgb = 0x73524742; // LCS_sRGB

Colour ColourAt(const RgbImage& picture, std::uint32_t x, std::uint32_t y) {
    const unsigned char* pixel = picture.Row(y) + std::size_t{x} * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

} // namespace

int BitsPerPixelOf(BmpPixels pixels) {
    switch (pixels) {
    case BmpPixels::Palette1: return 1;
    case BmpPixels::Palette4:
    case BmpPixels::Rle4: return 4;
    case BmpPixels::Palette8:
    case BmpPixels::Rle8: return 8;
    case BmpPixels::Rgb555:
    case BmpPixels::Fields565: return 16;
    case BmpPixels::Bgr24: return 24;
    case BmpPixels::Bgrx32:
    case BmpPixels::Fields32: return 32;
    }
    return 0;
}

namespace {

std::uint32_t Compression(BmpPixels pixels) {
    switch (pixels) {
    case BmpPixels::Rle4: return kRle4;
    case BmpPixels::Rle8: return kRle8;
    case BmpPixels::Fields565:
    case BmpPixels::Fields32: return kBitFields;
    default: return 0;
    }
}

// In the order red, green, blue, as the file stores them. 5-6-5 has red in the top five bits; the
// 32-bit masks put red in the lowest byte, the reverse of the plain 32-bit layout.
std::array<std::uint32_t, 3> Masks(BmpPixels pixels) {
    if (pixels == BmpPixels::Fields565) return {0xF800, 0x07E0, 0x001F};
    return {0x000000FF, 0x0000FF00, 0x00FF0000};
}

// The picture's colours in the order they first appear, row by row from the top.
std::vector<Colour> PaletteOf(const RgbImage& picture) {
    // First-seen order matters: it makes the top-left pixel's colour entry 0, the one RleWriter
    // skips instead of writing.
    std::vector<Colour> palette;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const Colour colour = ColourAt(picture, x, y);
            if (std::find(palette.begin(), palette.end(), colour) == palette.end())
                palette.push_back(colour);
        }
    }
    return palette;
}

std::vector<unsigned char> IndexRow(const RgbImage& picture, std::uint32_t y,
                                    const std::vector<Colour>& palette) {
    std::vector<unsigned char> indices(picture.width);
    for (std::uint32_t x = 0; x < picture.width; ++x) {
        const Colour colour = ColourAt(picture, x, y);
        // The distance from the start is the index. The colour must be in the palette; one that is
        // missing would get palette.size(), an index past the last entry.
        indices[x] = static_cast<unsigned char>(std::find(palette.begin(), palette.end(), colour) -
                                                palette.begin());
    }
    return indices;
}

// One row of an uncompressed layout, padded to 4 bytes.
Bytes PackedRow(const RgbImage& picture, std::uint32_t y, BmpPixels pixels,
                const std::vector<Colour>& palette) {
    const int bits = BitsPerPixelOf(pixels);
    // Rounds the row's bits up to whole 32-bit units. Five pixels at 24 bits are 120 bits: (120 +
    // 31) / 32 is 4 units, so 16 bytes, the last one padding.
    Bytes row((std::size_t{picture.width} * bits + 31) / 32 * 4, 0);
    if (bits <= 8) {
        const std::vector<unsigned char> indices = IndexRow(picture, y, palette);
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::size_t bit = std::size_t{x} * bits;
            // The leftmost pixel goes into the highest bits of its byte. At 1 bit, pixel 10 lands
            // in byte 1 shifted left by 8 - 1 - 2 = 5; at 4 bits, pixel 0 shifts by 4 and pixel 1
            // by 0.
            row[bit / 8] |= static_cast<unsigned char>(indices[x] << (8 - bits - bit % 8));
        }
        return row;
    }
    for (std::uint32_t x = 0; x < picture.width; ++x) {
        const Colour c = ColourAt(picture, x, y);
        switch (pixels) {
        // Each component loses its low three bits. Red 200, green 30, blue 30 become 25, 3 and 3,
        // packed as 0x6463 and stored as the bytes 63 64.
        case BmpPixels::Rgb555:
            PutLittleEndian(row, std::size_t{x} * 2,
                            (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3, 2);
            break;
        // Green keeps six bits here, so it is shifted down by 2 only: 20, 180, 40 become 2, 45 and
        // 5, packed as 0x15A5.
        case BmpPixels::Fields565:
            PutLittleEndian(row, std::size_t{x} * 2,
                            (c[0] >> 3) << 11 | (c[1] >> 2) << 5 | c[2] >> 3, 2);
            break;
        case BmpPixels::Bgr24:
            row[x * 3] = c[2];
            row[x * 3 + 1] = c[1];
            row[x * 3 + 2] = c[0];
            break;
        case BmpPixels::Bgrx32:
            PutLittleEndian(row, std::size_t{x} * 4, c[2] | c[1] << 8 | c[0] << 16, 4);
            break;
        default: // Fields32: red in the low byte
            PutLittleEndian(row, std::size_t{x} * 4, c[0] | c[1] << 8 | c[2] << 16, 4);
            break;
        }
    }
    return row;
}

// RLE4 and RLE8: entry-0 stretches of three or more are skipped (a delta, or the row's end),
// repeats become runs, other stretches of three or more absolute runs padded to 16 bits.
class RleWriter {
public:
    explicit RleWriter(int bits) : bits_(bits) {}

    // Encodes one row from left to right, preferring a skip, then a run, then an absolute run.
    // Rows must arrive in the order the file stores them, since the codes carry no row number.
    void Row(const std::vector<unsigned char>& indices) {
        std::size_t x = 0;
        while (x < indices.size()) {
            const std::size_t run = RunAt(indices, x);
            if (indices[x] == 0 && run >= 3) {
                // The delta code 0, 2 moves right by run pixels and down by 0, leaving the skipped
                // pixels undrawn. When the stretch reaches the row's end no delta is needed, as
                // the end-of-row code below passes over the rest.
                if (x + run < indices.size()) Put({0, 2, static_cast<unsigned char>(run), 0});
                x += run;
                continue;
            }
            // Two pixels of entry 0 also come here and are drawn as an ordinary run.
            if (run >= 2) {
                const unsigned char index = indices[x];
                // An RLE4 run alternates between the two halves of its byte, so the index goes in
                // both: five pixels of index 3 are 05 33, where RLE8 writes 05 03.
                Put({static_cast<unsigned char>(run),
                     static_cast<unsigned char>(bits_ == 4 ? index << 4 | index : index)});
                x += run;
                continue;
            }
            std::size_t end = x + 1;
            // Gathers single pixels and stops before one that starts a pair, so that the pair
            // becomes a run. The limit of 255 is what the count byte holds.
            while (end < indices.size() && end - x < 255 && RunAt(indices, end) < 2)
                ++end;
            // After a zero byte the values 0, 1 and 2 mean row end, bitmap end and delta, so an
            // absolute run needs at least three pixels. Shorter stretches go out as runs of one,
            // one pixel per pass.
            if (end - x < 3) {
                Put({1, static_cast<unsigned char>(bits_ == 4 ? indices[x] << 4 : indices[x])});
                ++x;
                continue;
            }
            Absolute(indices, x, end);
            x = end;
        }
        Put({0, 0});
    }

    // Appends the end-of-bitmap code and moves the buffer out, so the writer is finished with
    // after this call.
    Bytes Finish() {
        Put({0, 1});
        return std::move(bytes_);
    }

private:
    // Length of the stretch of equal indices from x, at least 1 and at most 255 to fit a count
    // byte. A longer stretch is split: 300 equal pixels give 255 and then 45.
    static std::size_t RunAt(const std::vector<unsigned char>& indices, std::size_t x) {
        std::size_t end = x + 1;
        while (end < indices.size() && end - x < 255 && indices[end] == indices[x])
            ++end;
        return end - x;
    }

    void Absolute(const std::vector<unsigned char>& indices, std::size_t from, std::size_t to) {
        Put({0, static_cast<unsigned char>(to - from)});
        std::size_t written = 0;
        if (bits_ == 8) {
            bytes_.insert(bytes_.end(), indices.begin() + from, indices.begin() + to);
            written = to - from;
        } else {
            // Two pixels share a byte, the left one in the high half, and an odd last pixel gets a
            // zero partner. Indices 1 to 5 become 00 05 12 34 50 and then one 00, because three
            // data bytes are odd.
            for (std::size_t x = from; x < to; x += 2, ++written) {
                const unsigned char low = x + 1 < to ? indices[x + 1] : 0;
                bytes_.push_back(static_cast<unsigned char>(indices[x] << 4 | low));
            }
        }
        if (written % 2 != 0) bytes_.push_back(0);
    }

    void Put(std::initializer_list<unsigned char> codes) {
        bytes_.insert(bytes_.end(), codes.begin(), codes.end());
    }

    int bits_;
    Bytes bytes_;
};

Bytes PixelData(const RgbImage& picture, const BmpVariant& variant,
                const std::vector<Colour>& palette) {
    const bool rle = variant.pixels == BmpPixels::Rle4 || variant.pixels == BmpPixels::Rle8;
    RleWriter writer(BitsPerPixelOf(variant.pixels));
    Bytes data;
    for (std::uint32_t i = 0; i < picture.height; ++i) {
        // Bottom-up files store the last row first: a height of 3 gives rows 2, 1, 0.
        const std::uint32_t y = variant.topDown ? i : picture.height - 1 - i;
        if (rle) {
            writer.Row(IndexRow(picture, y, palette));
        } else {
            const Bytes row = PackedRow(picture, y, variant.pixels, palette);
            data.insert(data.end(), row.begin(), row.end());
        }
    }
    return rle ? writer.Finish() : data;
}

// The size is also the header's first field, by which a reader tells the kinds apart.
std::uint32_t HeaderSize(BmpHeaderKind kind) {
    switch (kind) {
    case BmpHeaderKind::Core: return 12;
    case BmpHeaderKind::Info: return 40;
    case BmpHeaderKind::V4: return 108;
    case BmpHeaderKind::V5: return 124;
    }
    return 0;
}

} // namespace

void PutLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value,
                     int size) {
    // Lowest byte first: 0x0102 in two bytes is 02 01. at() throws when the number would not fit
    // in the buffer, which is never enlarged here.
    for (int i = 0; i < size; ++i)
        bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

void PrintTo(const BmpVariant& variant, std::ostream* out) {
    *out << variant.name;
}

std::vector<BmpVariant> EveryBmpVariant() {
    using H = BmpHeaderKind;
    using P = BmpPixels;
    // The values after the pixel layout are topDown, colorsUsed, gapBeforePixels and offBitsZero.
    // Top-down rows appear only with uncompressed or bit-field layouts under info and later
    // headers; BmpFileIn throws for a core header with either top-down rows or compression.
    return {
        {"core-1", H::Core, P::Palette1},
        {"core-4", H::Core, P::Palette4},
        {"core-8", H::Core, P::Palette8},
        {"core-24", H::Core, P::Bgr24},
        {"core-8-bits-after-table", H::Core, P::Palette8, false, 0, 0, true},
        {"info-1", H::Info, P::Palette1},
        {"info-4", H::Info, P::Palette4},
        {"info-8", H::Info, P::Palette8},
        {"info-8-of-6-colours", H::Info, P::Palette8, false, 6},
        {"info-4-of-8-colours-gap", H::Info, P::Palette4, false, 8, 10},
        {"info-8-bits-after-table", H::Info, P::Palette8, false, 0, 0, true},
        {"info-rle4", H::Info, P::Rle4},
        {"info-rle8", H::Info, P::Rle8},
        {"info-rle8-of-6-colours", H::Info, P::Rle8, false, 6},
        {"info-16-555", H::Info, P::Rgb555},
        {"info-16-565-bitfields", H::Info, P::Fields565},
        {"info-24", H::Info, P::Bgr24},
        {"info-24-gap", H::Info, P::Bgr24, false, 0, 6},
        {"info-32", H::Info, P::Bgrx32},
        {"info-32-bitfields", H::Info, P::Fields32},
        {"info-1-top-down", H::Info, P::Palette1, true},
        {"info-8-top-down", H::Info, P::Palette8, true},
        {"info-16-565-top-down", H::Info, P::Fields565, true},
        {"info-24-top-down", H::Info, P::Bgr24, true},
        {"info-32-bitfields-top-down", H::Info, P::Fields32, true},
        {"v4-8", H::V4, P::Palette8},
        {"v4-24", H::V4, P::Bgr24},
        {"v4-32-bitfields", H::V4, P::Fields32},
        {"v4-rle4", H::V4, P::Rle4},
        {"v5-4", H::V5, P::Palette4},
        {"v5-16-565-bitfields", H::V5, P::Fields565},
        {"v5-24-top-down", H::V5, P::Bgr24, true},
        {"v5-32", H::V5, P::Bgrx32},
        {"v5-rle8", H::V5, P::Rle8},
    };
}

RgbImage FewColourPicture(std::uint32_t width, std::uint32_t height, int colourCount) {
    static const Colour kColours[] = {{20, 180, 40}, {255, 255, 255}, {0, 0, 0},
                                      {200, 30, 30}, {30, 30, 200},   {128, 128, 0}};
    // The table holds six colours, and with a single one the modulo below would divide by zero.
    if (colourCount < 2 || colourCount > 6) throw std::invalid_argument("2 to 6 colours");
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t{width} * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool first = x < 4 || (x + 2 >= width && y % 2 == 0);
            // Columns 4 to 7 change colour in pairs, later ones at each pixel. With six colours,
            // row 1 has colours 3, 3, 4, 4 in columns 4 to 7, then 5 and 1. With two colours the
            // remainder is 0 and the second fills them all.
            const std::uint32_t stretch = x < 8 ? x / 2 : x + y;
            const Colour& colour = kColours[first ? 0 : 1 + stretch % (colourCount - 1)];
            std::copy(colour.begin(), colour.end(), picture.Row(y) + std::size_t{x} * 3);
        }
    }
    return picture;
}

std::vector<unsigned char> BmpFileIn(const RgbImage& picture, const BmpVariant& variant) {
    const int bits = BitsPerPixelOf(variant.pixels);
    const std::uint32_t compression = Compression(variant.pixels);
    const bool core = variant.header == BmpHeaderKind::Core;
    if (core && (compression != 0 || variant.topDown)) {
        throw std::invalid_argument("a core header has no compression and no top-down rows");
    }
    const std::vector<Colour> palette = bits <= 8 ? PaletteOf(picture) : std::vector<Colour>{};
    const std::uint32_t fullTable = bits <= 8 ? 1u << bits : 0;
    if (palette.size() > fullTable && bits <= 8) throw std::invalid_argument("too many colours");
    // A nonzero colorsUsed shortens the table: 6 at 8 bits writes 6 entries instead of 256. The
    // check below keeps each index inside the shortened table.
    const std::uint32_t entries = variant.colorsUsed != 0 ? variant.colorsUsed : fullTable;
    if (palette.size() > entries) throw std::invalid_argument("table smaller than the colours");

    const std::uint32_t headerSize = HeaderSize(variant.header);
    const bool masksAfterHeader =
        compression == kBitFields && variant.header == BmpHeaderKind::Info;
    const std::uint32_t entrySize = core ? 3 : 4;
    const std::uint32_t tableStart = kFileHeaderSize + headerSize + (masksAfterHeader ? 12 : 0);
    // Headers, masks, table and gap come first. An 8-bit core file has its pixels at 14 + 12 + 256
    // * 3 = 794; a 5-6-5 info file at 14 + 40 + 12 = 66.
    const std::uint32_t pixelStart = tableStart + entries * entrySize + variant.gapBeforePixels;
    const Bytes data = PixelData(picture, variant, palette);

    // Zero-filled, so reserved fields, unused table entries and the gap need no writing of their
    // own.
    Bytes file(pixelStart + data.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLittleEndian(file, 2, static_cast<std::uint32_t>(file.size()), 4);
    // With offBitsZero just this field changes; the pixels still lie at pixelStart.
    PutLittleEndian(file, 10, variant.offBitsZero ? 0 : pixelStart, 4);
    PutLittleEndian(file, kFileHeaderSize, headerSize, 4);
    // A negative height marks top-down rows: 10 rows are stored as -10.
    const std::int32_t height = variant.topDown ? -static_cast<std::int32_t>(picture.height)
                                                : static_cast<std::int32_t>(picture.height);
    // A core header keeps width and height in 16 bits each, so neither may exceed 65535.
    if (core) {
        PutLittleEndian(file, kFileHeaderSize + 4, picture.width, 2);
        PutLittleEndian(file, kFileHeaderSize + 6, picture.height, 2);
        PutLittleEndian(file, kFileHeaderSize + 8, 1, 2);
        PutLittleEndian(file, kFileHeaderSize + 10, static_cast<std::uint32_t>(bits), 2);
    } else {
        PutLittleEndian(file, kFileHeaderSize + 4, picture.width, 4);
        PutLittleEndian(file, kFileHeaderSize + 8, static_cast<std::uint32_t>(height), 4);
        PutLittleEndian(file, kFileHeaderSize + 12, 1, 2);
        PutLittleEndian(file, kFileHeaderSize + 14, static_cast<std::uint32_t>(bits), 2);
        PutLittleEndian(file, kFileHeaderSize + 16, compression, 4);
        PutLittleEndian(file, kFileHeaderSize + 20, static_cast<std::uint32_t>(data.size()), 4);
        PutLittleEndian(file, kFileHeaderSize + 24, 2835, 4); // 72 dpi
        PutLittleEndian(file, kFileHeaderSize + 28, 2835, 4);
        PutLittleEndian(file, kFileHeaderSize + 32, variant.colorsUsed, 4);
    }
    if (compression == kBitFields) {
        // Both cases come to byte 54. After a 40-byte info header the masks are extra bytes that
        // move the table by 12; in V4 and V5 they are fields of the header itself.
        const std::size_t at =
            masksAfterHeader ? kFileHeaderSize + headerSize : kFileHeaderSize + 40;
        const auto masks = Masks(variant.pixels);
        for (int i = 0; i < 3; ++i)
            PutLittleEndian(file, at + 4 * i, masks[i], 4);
    }
    if (headerSize >= 108) PutLittleEndian(file, kFileHeaderSize + 56, kSrgb, 4);
    if (headerSize == 124) PutLittleEndian(file, kFileHeaderSize + 108, 4, 4); // LCS_GM_IMAGES
    // Entries are stored blue, green, red. The fourth byte of the non-core entries stays 0.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        unsigned char* entry = &file[tableStart + i * entrySize];
        entry[0] = palette[i][2];
        entry[1] = palette[i][1];
        entry[2] = palette[i][0];
    }
    std::copy(data.begin(), data.end(), file.begin() + pixelStart);
    return file;
}

std::vector<unsigned char> BmpHeaderOnly(std::int32_t width, std::int32_t height, int bitsPerPixel,
                                         std::uint32_t compression, std::uint32_t tableEntries) {
    // The file ends where its pixels would begin: 16 table entries give 54 + 64 = 118 bytes,
    // whatever width and height declare.
    const std::uint32_t pixelStart = kFileHeaderSize + 40 + tableEntries * 4;
    Bytes file(pixelStart, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLittleEndian(file, 2, pixelStart, 4);
    PutLittleEndian(file, 10, pixelStart, 4);
    PutLittleEndian(file, kFileHeaderSize, 40, 4);
    PutLittleEndian(file, kFileHeaderSize + 4, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(file, kFileHeaderSize + 8, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(file, kFileHeaderSize + 12, 1, 2);
    PutLittleEndian(file, kFileHeaderSize + 14, static_cast<std::uint32_t>(bitsPerPixel), 2);
    PutLittleEndian(file, kFileHeaderSize + 16, compression, 4);
    return file;
}

std::vector<unsigned char> BmpWithPixelsFarBeyondItsEnd() {
    Bytes file = BmpHeaderOnly(40, 20, 24);
    PutLittleEndian(file, 10, 0xFFFFFFF0u, 4);
    file.resize(file.size() + 40 * 3 * 20, 0xFF);
    PutLittleEndian(file, 2, static_cast<std::uint32_t>(file.size()), 4);
    return file;
}

std::vector<unsigned char> HugeOneBitBmpWithSixteenBytes() {
    Bytes file = BmpHeaderOnly(20000, 20000, 1, 0, 2);
    file.resize(file.size() + 16, 0xAA);
    PutLittleEndian(file, 2, static_cast<std::uint32_t>(file.size()), 4);
    return file;
}

} // namespace orvanel::test

// A BMP file's picture found in its bytes for GDI: which files are bitmaps, which are too large
// to hold (sizes at and past the limit, headers that would wrap 32-bit sizes), and the
// descriptions and byte ranges GDI is given for every layout, for cut-off files and RLE sizes.
#include "picture/bmp_file_parts.h"
#include "support/bmp_making.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

using Bytes = std::vector<unsigned char>;

std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

BmpFileCheck Check(const Bytes& file) {
    return CheckBmpFile(file.data(), file.size());
}

const char* NameOf(BmpFileVerdict verdict) {
    switch (verdict) {
    case BmpFileVerdict::NotABitmap: return "NotABitmap";
    case BmpFileVerdict::TooLarge: return "TooLarge";
    case BmpFileVerdict::Readable: return "Readable";
    }
    return "?";
}

Bytes WithField(Bytes file, std::size_t at, std::uint32_t value, int size) {
    PutLittleEndian(file, at, value, size);
    return file;
}

// A file header and a 12-byte core header, nothing more.
Bytes CoreHeaderOnly(std::uint16_t width, std::uint16_t height, std::uint16_t bitsPerPixel) {
    Bytes file(26, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLittleEndian(file, 2, 26, 4);
    PutLittleEndian(file, 10, 26, 4);
    PutLittleEndian(file, 14, 12, 4);
    PutLittleEndian(file, 18, width, 2);
    PutLittleEndian(file, 20, height, 2);
    PutLittleEndian(file, 22, 1, 2);
    PutLittleEndian(file, 24, bitsPerPixel, 2);
    return file;
}

struct VerdictCase {
    const char* name;
    Bytes file;
    BmpFileVerdict verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* out) {
    *out << c.name;
}

class BmpFileVerdictOf : public testing::TestWithParam<VerdictCase> {};

TEST_P(BmpFileVerdictOf, FollowsTheHeaderAndTheSizesItDeclares) {
    EXPECT_STREQ(NameOf(Check(GetParam().file).verdict), NameOf(GetParam().verdict));
}

const Bytes kGood =
    BmpFileIn(FewColourPicture(13, 7, 6), {"info-24", BmpHeaderKind::Info, BmpPixels::Bgr24});

// Sizes: the rows at 24 bits and the DIB section must each fit 2^31 - 1 bytes. 16384 pixels make
// a 49152-byte row at 24 bits, and 43690 of them 2,147,450,880 bytes; one row more passes the
// limit. 32768 x 43692 wraps 32-bit sizes at 24 bits (2^32 + 131072 bytes) and is far too large
// at any depth, also when the file holds none of its pixels.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpFileVerdictOf,
    testing::Values(
        VerdictCase{"a picture in every part", kGood, BmpFileVerdict::Readable},
        VerdictCase{"empty", {}, BmpFileVerdict::NotABitmap},
        VerdictCase{"signature only", {'B', 'M', 'n', 'o', 't'}, BmpFileVerdict::NotABitmap},
        VerdictCase{"another signature", WithField(kGood, 0, 'B' | 'A' << 8, 2),
                    BmpFileVerdict::NotABitmap},
        VerdictCase{"header cut off", Bytes(kGood.begin(), kGood.begin() + 40),
                    BmpFileVerdict::NotABitmap},
        VerdictCase{"OS/2 header of 64 bytes", WithField(kGood, 14, 64, 4),
                    BmpFileVerdict::NotABitmap},
        VerdictCase{"header of 52 bytes", WithField(kGood, 14, 52, 4), BmpFileVerdict::NotABitmap},
        VerdictCase{"no width", WithField(kGood, 18, 0, 4), BmpFileVerdict::NotABitmap},
        VerdictCase{"negative width", WithField(kGood, 18, 0xFFFFFFF3, 4),
                    BmpFileVerdict::NotABitmap},
        VerdictCase{"no height", WithField(kGood, 22, 0, 4), BmpFileVerdict::NotABitmap},
        VerdictCase{"two planes", WithField(kGood, 26, 2, 2), BmpFileVerdict::NotABitmap},
        VerdictCase{"7 bits per pixel", WithField(kGood, 28, 7, 2), BmpFileVerdict::NotABitmap},
        VerdictCase{"JPEG inside", WithField(kGood, 30, 4, 4), BmpFileVerdict::NotABitmap},
        VerdictCase{"bit fields at 24 bits", WithField(kGood, 30, 3, 4),
                    BmpFileVerdict::NotABitmap},
        VerdictCase{"RLE8 at 4 bits", BmpHeaderOnly(4, 2, 4, 1, 16), BmpFileVerdict::NotABitmap},
        VerdictCase{"RLE4 at 8 bits", BmpHeaderOnly(4, 2, 8, 2, 256), BmpFileVerdict::NotABitmap},
        VerdictCase{"RLE8 top-down", BmpHeaderOnly(4, -2, 8, 1, 256), BmpFileVerdict::NotABitmap},
        VerdictCase{"a bitmap too large to exist is still no bitmap at 7 bits",
                    BmpHeaderOnly(32768, 43692, 7), BmpFileVerdict::NotABitmap},
        VerdictCase{"32768 x 43692 at 24 bits", BmpHeaderOnly(32768, 43692, 24),
                    BmpFileVerdict::TooLarge},
        VerdictCase{"32768 x 43692 at 1 bit", BmpHeaderOnly(32768, 43692, 1, 0, 2),
                    BmpFileVerdict::TooLarge},
        VerdictCase{"32768 x 43692 in RLE8", BmpHeaderOnly(32768, 43692, 8, 1, 256),
                    BmpFileVerdict::TooLarge},
        VerdictCase{"32768 x 43692 top-down", BmpHeaderOnly(32768, -43692, 32),
                    BmpFileVerdict::TooLarge},
        VerdictCase{"16384 x 43690 at 24 bits, the limit", BmpHeaderOnly(16384, 43690, 24),
                    BmpFileVerdict::Readable},
        VerdictCase{"16384 x 43691 at 24 bits", BmpHeaderOnly(16384, 43691, 24),
                    BmpFileVerdict::TooLarge},
        VerdictCase{"16384 x 43691 at 1 bit", BmpHeaderOnly(16384, 43691, 1, 0, 2),
                    BmpFileVerdict::TooLarge},
        VerdictCase{"the widest row", BmpHeaderOnly(0x7FFFFFFF, 1, 32), BmpFileVerdict::TooLarge},
        VerdictCase{"2^31 rows top-down", BmpHeaderOnly(1, INT32_MIN, 24),
                    BmpFileVerdict::TooLarge},
        VerdictCase{"the largest core header", CoreHeaderOnly(0xFFFF, 0xFFFF, 24),
                    BmpFileVerdict::TooLarge},
        VerdictCase{"a core header", CoreHeaderOnly(4, 2, 24), BmpFileVerdict::Readable}),
    [](const auto& test) {
        std::string name = test.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

class BmpFilePartsOf : public testing::TestWithParam<BmpVariant> {};

// For every layout, GDI gets a 40-byte header with the file's size, depth and compression, the
// masks, the table in RGBQUADs with the picture's colours, and exactly the bytes of the pixels.
TEST_P(BmpFilePartsOf, DescribeTheFilesPixelsInAPlainInfoHeader) {
    const BmpVariant& variant = GetParam();
    const int bits = BitsPerPixelOf(variant.pixels);
    const RgbImage picture = FewColourPicture(13, 7, bits == 1 ? 2 : 6);
    const Bytes file = BmpFileIn(picture, variant);
    const BmpFileCheck check = Check(file);
    ASSERT_EQ(check.verdict, BmpFileVerdict::Readable);
    const BmpFileParts& parts = check.parts;
    EXPECT_EQ(parts.width, 13u);
    EXPECT_EQ(parts.height, 7u);
    EXPECT_EQ(parts.rgbRowBytes, 40u * 7);

    const bool rle = variant.pixels == BmpPixels::Rle4 || variant.pixels == BmpPixels::Rle8;
    const bool fields =
        variant.pixels == BmpPixels::Fields565 || variant.pixels == BmpPixels::Fields32;
    const std::uint32_t entries = bits > 8                  ? 0
                                  : variant.colorsUsed != 0 ? variant.colorsUsed
                                                            : 1u << bits;
    const Bytes& info = parts.bitsInfo;
    ASSERT_EQ(info.size(), 40u + (fields ? 12 : 0) + 4 * entries);
    EXPECT_EQ(Get32(info, 0), 40u);
    EXPECT_EQ(Get32(info, 4), 13u);
    EXPECT_EQ(Get32(info, 8), variant.topDown ? static_cast<std::uint32_t>(-7) : 7u);
    EXPECT_EQ(info[12] | info[13] << 8, 1);
    EXPECT_EQ(info[14] | info[15] << 8, bits);
    const std::uint32_t compression = Get32(file, 30);
    EXPECT_EQ(Get32(info, 16), variant.header == BmpHeaderKind::Core ? 0u : compression);
    EXPECT_EQ(Get32(info, 32), entries);
    if (fields) {
        // Right after a 40-byte header, and in a V4 or V5 header at the same place.
        EXPECT_EQ(std::memcmp(&info[40], &file[54], 12), 0) << "masks";
    }
    if (entries > 0) {
        // The colours in the order they appear: the top-left pixel's, then the fifth's.
        const std::size_t table = 40 + (fields ? 12 : 0);
        for (const std::uint32_t x : {0u, 4u}) {
            const unsigned char* colour = picture.Row(0) + x * 3;
            const unsigned char* entry = &info[table + (x == 0 ? 0 : 4)];
            EXPECT_EQ(entry[0], colour[2]) << x;
            EXPECT_EQ(entry[1], colour[1]) << x;
            EXPECT_EQ(entry[2], colour[0]) << x;
            EXPECT_EQ(entry[3], 0) << x;
        }
    }

    // The pixels are the file's last bytes, all of them present.
    EXPECT_EQ(parts.bitsOffset + parts.bitsSize, file.size());
    EXPECT_EQ(parts.bitsPresent, parts.bitsSize);
    if (rle) {
        EXPECT_EQ(parts.bitsSize, Get32(file, 34));
    } else {
        const std::size_t stride = (13u * bits + 31) / 32 * 4;
        EXPECT_EQ(parts.bitsSize, stride * 7);
    }

    // The DIB section is the same picture uncompressed, with the same table.
    const Bytes& section = parts.sectionInfo;
    ASSERT_EQ(section.size(), info.size());
    EXPECT_EQ(Get32(section, 16), rle ? 0u : Get32(info, 16));
    EXPECT_EQ(Get32(section, 20), 0u);
    EXPECT_TRUE(std::equal(info.begin() + 40, info.end(), section.begin() + 40));
    EXPECT_TRUE(std::equal(info.begin(), info.begin() + 16, section.begin()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpFilePartsOf, testing::ValuesIn(EveryBmpVariant()),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A file cut off inside its rows: GDI reads what is there and zeros for the rest, never past
// the file's end.
TEST(BmpFileParts, ACutOffFileGivesTheBytesItHoldsAndZerosForTheRest) {
    Bytes file = kGood;
    const std::size_t full = Check(file).parts.bitsSize;
    file.resize(file.size() - 50);
    const BmpFileParts parts = Check(file).parts;
    EXPECT_EQ(parts.bitsSize, full);
    EXPECT_EQ(parts.bitsPresent, full - 50);
    EXPECT_EQ(parts.bitsOffset + parts.bitsPresent, file.size());

    const Bytes beyond = WithField(kGood, 10, 0xFFFFFFF0, 4);
    const BmpFileCheck far = Check(beyond);
    ASSERT_EQ(far.verdict, BmpFileVerdict::Readable);
    EXPECT_LE(far.parts.bitsOffset, beyond.size());
    EXPECT_EQ(far.parts.bitsPresent, 0u);
}

// A table cut off by the file's end reads as black entries, never past the end.
TEST(BmpFileParts, ACutOffTableReadsAsBlack) {
    Bytes file = BmpHeaderOnly(4, 2, 8, 0, 2);
    file.back() = 0x7F; // the second entry's reserved byte, which GDI ignores
    file[file.size() - 2] = 0x55;
    const BmpFileCheck check = Check(file);
    ASSERT_EQ(check.verdict, BmpFileVerdict::Readable);
    const Bytes& info = check.parts.bitsInfo;
    ASSERT_EQ(info.size(), 40u + 256 * 4);
    EXPECT_EQ(info[40 + 6], 0x55);
    EXPECT_TRUE(std::all_of(info.begin() + 48, info.end(), [](unsigned char b) { return b == 0; }));
}

// RLE data ends at its declared size, at the file's end when that is nearer, and at the file's
// end when no size is declared.
TEST(BmpFileParts, RleDataEndsAtItsSizeOrTheFilesEnd) {
    const BmpVariant rle8{"info-rle8", BmpHeaderKind::Info, BmpPixels::Rle8};
    const Bytes file = BmpFileIn(FewColourPicture(13, 7, 6), rle8);
    const std::uint32_t size = Get32(file, 34);
    struct Case {
        std::uint32_t declared;
        std::size_t read;
    };
    for (const Case c : {Case{size, size}, Case{size - 5, size - 5}, Case{size + 100, size},
                         Case{0xFFFFFFFF, size}, Case{0, size}}) {
        const BmpFileParts parts = Check(WithField(file, 34, c.declared, 4)).parts;
        EXPECT_EQ(parts.bitsSize, c.read) << c.declared;
        EXPECT_EQ(parts.bitsPresent, c.read) << c.declared;
        EXPECT_EQ(Get32(parts.bitsInfo, 20), c.read) << c.declared;
    }
}

// A large table declared above 8 bits is skipped, not read: bfOffBits says where the pixels are.
TEST(BmpFileParts, ATableAbove8BitsIsNotRead) {
    const BmpFileCheck check = Check(WithField(kGood, 46, 0xFFFFFFFF, 4));
    ASSERT_EQ(check.verdict, BmpFileVerdict::Readable);
    EXPECT_EQ(check.parts.bitsInfo.size(), 40u);
    EXPECT_EQ(Get32(check.parts.bitsInfo, 32), 0u);
    EXPECT_EQ(check.parts.bitsPresent, check.parts.bitsSize);
}

} // namespace

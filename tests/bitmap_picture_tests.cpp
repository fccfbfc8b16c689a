// BMP files read for the logon screens through GDI from memory: every layout gives the pixels
// LoadImage gives, files that are no bitmap give none, and headers declaring pictures too large
// to hold fail at once with the out-of-resources error, allocating nothing of their size.
#include "logon_screen/bitmap_picture.h"
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "support/bmp_making.h"
#include "support/test_files.h"

#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace orvanel;
using namespace orvanel::test;

namespace {

using Bytes = std::vector<unsigned char>;

// The picture as LoadImage (LR_LOADFROMFILE | LR_CREATEDIBSECTION) and GetDIBits at 24 bits
// give it: how bitmaps were read before, and what every layout must still give.
std::optional<RgbImage> ThroughLoadImage(const std::string& path) {
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                       LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    DIBSECTION section{};
    if (!bitmap || ::GetObjectA(bitmap, sizeof section, &section) == 0) {
        if (bitmap) ::DeleteObject(bitmap);
        return std::nullopt;
    }
    RgbImage picture;
    picture.width = static_cast<std::uint32_t>(section.dsBm.bmWidth);
    picture.height = static_cast<std::uint32_t>(std::abs(section.dsBm.bmHeight));
    const std::size_t stride = (std::size_t{picture.width} * 3 + 3) & ~std::size_t{3};
    Bytes rows(stride * picture.height);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = static_cast<LONG>(picture.width);
    format.bmiHeader.biHeight = -static_cast<LONG>(picture.height);
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, bitmap, 0, picture.height, rows.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(bitmap);
    picture.pixels.resize(std::size_t{picture.width} * picture.height * 3);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            for (int c = 0; c < 3; ++c)
                picture.Row(y)[x * 3 + c] = rows[y * stride + x * 3 + 2 - c];
        }
    }
    return picture;
}

// How many components differ by more than tolerance; the sizes must agree.
std::size_t Differences(const RgbImage& a, const RgbImage& b, int tolerance) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.pixels.size() != b.pixels.size()) return a.pixels.size() + b.pixels.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        count += std::abs(a.pixels[i] - b.pixels[i]) > tolerance;
    return count;
}

// Where LoadImage under Wine 8 misreads a file (measured): it takes a core header's RGBTRIPLE
// table for RGBQUADs, gives top-down files as an empty section, and keeps 16-bit 5-6-5 bit
// fields at 5-5-5, losing green's lowest bit.
bool WineLoadImageMisreads(const BmpVariant& variant) {
    return (variant.header == BmpHeaderKind::Core && BitsPerPixelOf(variant.pixels) <= 8) ||
           variant.topDown || variant.pixels == BmpPixels::Fields565;
}

class BitmapPictureLayout : public testing::TestWithParam<BmpVariant> {};

// 13 x 7 pixels: every row is padded, and RLE skips pixels (which then show entry 0, not black).
// LoadImage, which read the pictures before, reads the same files to the same pixels wherever
// Wine's reads them right: the files are what the expected picture says.
TEST_P(BitmapPictureLayout, GivesThePictureAsLoadImageDoes) {
    const BmpVariant& variant = GetParam();
    const int bits = BitsPerPixelOf(variant.pixels);
    const RgbImage expected = FewColourPicture(13, 7, bits == 1 ? 2 : 6);
    ScratchFolder folder;
    const std::string path = folder.File("picture.bmp");
    WriteBytes(path, BmpFileIn(expected, variant));

    const std::optional<RgbImage> read = ReadBitmapPicture(ToWide(path));
    ASSERT_TRUE(read);
    EXPECT_EQ(Differences(*read, expected, bits == 16 ? 8 : 0), 0u);
    if (WineLoadImageMisreads(variant)) return;
    const std::optional<RgbImage> loaded = ThroughLoadImage(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Differences(*read, *loaded, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapPictureLayout, testing::ValuesIn(EveryBmpVariant()),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A file cut off inside its rows gives the rows it holds and zeros for the rest (black, or
// entry 0 of the table). Cut off within its last 4 KB page, the file gives the same through
// LoadImage, which reads the zeros Wine maps after a file's end.
TEST(BitmapPicture, ACutOffFileGivesTheRowsItHoldsAndZerosForTheRest) {
    const RgbImage expected = FewColourPicture(40, 30, 6);
    ScratchFolder folder;
    for (const BmpVariant& variant :
         {BmpVariant{"info-24", BmpHeaderKind::Info, BmpPixels::Bgr24},
          BmpVariant{"info-8", BmpHeaderKind::Info, BmpPixels::Palette8},
          BmpVariant{"info-32-bitfields", BmpHeaderKind::Info, BmpPixels::Fields32}}) {
        SCOPED_TRACE(variant.name);
        Bytes file = BmpFileIn(expected, variant);
        const std::size_t stride = (40u * BitsPerPixelOf(variant.pixels) + 31) / 32 * 4;
        const std::size_t pixelStart = file.size() - stride * 30;
        const std::size_t fullSize = file.size();
        file.resize(fullSize - fullSize / 3);
        const std::size_t wholeRows = (file.size() - pixelStart) / stride;
        const std::string path = folder.File(std::string(variant.name) + ".bmp");
        WriteBytes(path, file);
        const std::optional<RgbImage> read = ReadBitmapPicture(ToWide(path));
        ASSERT_TRUE(read);
        ASSERT_EQ(read->pixels.size(), expected.pixels.size());
        static const unsigned char kBlack[3] = {};
        const unsigned char* zero =
            variant.pixels == BmpPixels::Palette8 ? expected.Row(0) : kBlack;
        for (std::uint32_t y = 0; y < 30; ++y) {
            const bool held = 30 - y <= wholeRows; // rows are stored bottom-up
            const bool cut = 30 - y == wholeRows + 1;
            if (cut) continue;
            for (std::uint32_t x = 0; x < 40; ++x) {
                const unsigned char* want = held ? expected.Row(y) + x * 3 : zero;
                ASSERT_TRUE(std::equal(want, want + 3, read->Row(y) + x * 3)) << x << "," << y;
            }
        }
        if ((file.size() + 4095) / 4096 != (fullSize + 4095) / 4096) continue;
        const std::optional<RgbImage> loaded = ThroughLoadImage(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Differences(*read, *loaded, 0), 0u);
    }
}

// RLE data cut off is decoded as far as it goes, never past the file's end: the bottom rows
// come out, the rows never reached show entry 0.
TEST(BitmapPicture, CutOffRleDataIsDecodedAsFarAsItGoes) {
    const RgbImage expected = FewColourPicture(40, 30, 6);
    Bytes file = BmpFileIn(expected, {"info-rle8", BmpHeaderKind::Info, BmpPixels::Rle8});
    file.resize(file.size() - file.size() / 3);
    ScratchFolder folder;
    WriteBytes(folder.File("cut.bmp"), file);
    const std::optional<RgbImage> read = ReadBitmapPicture(ToWide(folder.File("cut.bmp")));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->pixels.size(), expected.pixels.size());
    const std::size_t row = 40 * 3;
    EXPECT_TRUE(std::equal(read->Row(29), read->Row(29) + row, expected.Row(29))) << "bottom row";
    for (std::uint32_t x = 0; x < 40; ++x) {
        EXPECT_TRUE(std::equal(read->Row(0) + x * 3, read->Row(0) + x * 3 + 3, expected.Row(0)))
            << "top row shows entry 0 at " << x;
    }
}

struct NoPictureCase {
    const char* name;
    Bytes file;
};

void PrintTo(const NoPictureCase& c, std::ostream* out) {
    *out << c.name;
}

class NoBitmapPicture : public testing::TestWithParam<NoPictureCase> {};

TEST_P(NoBitmapPicture, GivesNone) {
    ScratchFolder folder;
    const std::string path = folder.File("picture.bmp");
    WriteBytes(path, GetParam().file);
    EXPECT_FALSE(ReadBitmapPicture(ToWide(path)));
}

Bytes WithField(Bytes file, std::size_t at, std::uint32_t value, int size) {
    PutLittleEndian(file, at, value, size);
    return file;
}

const Bytes kGood =
    BmpFileIn(FewColourPicture(13, 7, 6), {"info-24", BmpHeaderKind::Info, BmpPixels::Bgr24});

INSTANTIATE_TEST_SUITE_P(
    Files, NoBitmapPicture,
    testing::Values(NoPictureCase{"empty", {}},
                    NoPictureCase{"signature", {'B', 'M', 'n', 'o', 't'}},
                    NoPictureCase{"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}},
                    NoPictureCase{"header cut off", Bytes(kGood.begin(), kGood.begin() + 30)},
                    NoPictureCase{"OS/2 header", WithField(kGood, 14, 64, 4)},
                    NoPictureCase{"no width", WithField(kGood, 18, 0, 4)},
                    NoPictureCase{"two planes", WithField(kGood, 26, 2, 2)},
                    NoPictureCase{"7 bits", WithField(kGood, 28, 7, 2)},
                    NoPictureCase{"PNG inside", WithField(kGood, 30, 5, 4)}),
    [](const auto& test) {
        std::string name = test.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// As when LoadImage could not open the file.
TEST(BitmapPicture, NoSuchFileAFolderOrAFileHeldOpenGivesNone) {
    ScratchFolder folder;
    EXPECT_FALSE(ReadBitmapPicture(ToWide(folder.File("missing.bmp"))));
    EXPECT_FALSE(ReadBitmapPicture(ToWide(folder.Path())));
    const std::string held = folder.File("held.bmp");
    WriteBytes(held, kGood);
    {
        const CloseHandleOnExit file(
            ::CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        EXPECT_FALSE(ReadBitmapPicture(ToWide(held)));
    }
    EXPECT_TRUE(ReadBitmapPicture(ToWide(held)));
}

struct HugeCase {
    const char* name;
    Bytes file;
};

void PrintTo(const HugeCase& c, std::ostream* out) {
    *out << c.name;
}

class BitmapPictureTooLarge : public testing::TestWithParam<HugeCase> {};

SIZE_T PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

// A small file declaring a picture no process can hold fails with the out-of-resources error
// before anything of its size is made.
TEST_P(BitmapPictureTooLarge, FailsAtOnceWithTheOutOfResourcesError) {
    ScratchFolder folder;
    const std::string path = folder.File("huge.bmp");
    WriteBytes(path, GetParam().file);
    const SIZE_T peakBefore = PeakWorkingSet();
    try {
        ReadBitmapPicture(ToWide(path));
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(KindName(error.Kind()), "OutOfResourcesError");
        EXPECT_STREQ(error.what(), "システム リソースが足りません");
    }
    EXPECT_LT(PeakWorkingSet() - peakBefore, SIZE_T{8} << 20);
}

// 32768 x 43692 needs 2^32 + 131072 bytes at 24 bits: in 32 bits that wraps to 131072.
INSTANTIATE_TEST_SUITE_P(
    Headers, BitmapPictureTooLarge,
    testing::Values(HugeCase{"w32768_h43692_at_1_bit", BmpHeaderOnly(32768, 43692, 1, 0, 2)},
                    HugeCase{"w32768_h43692_at_24_bits", BmpHeaderOnly(32768, 43692, 24)},
                    HugeCase{"w32768_h43692_in_RLE8", BmpHeaderOnly(32768, 43692, 8, 1, 256)},
                    HugeCase{"w32768_h43692_top_down", BmpHeaderOnly(32768, -43692, 32)},
                    HugeCase{"w16384_h43691_at_4_bits", BmpHeaderOnly(16384, 43691, 4, 0, 16)},
                    HugeCase{"w1_h2147483648_top_down", BmpHeaderOnly(1, INT32_MIN, 24)}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace

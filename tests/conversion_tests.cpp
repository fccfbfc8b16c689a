// Converting JPEGs into BMP files on real files: the layout per depth, pixels as libjpeg's djpeg
// decodes them, and every failure with its text, leaving an earlier bitmap as it was.
#include "platform/ansi_path.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include "conversion_fixtures.h"
#include "picture/jpeg_to_bmp.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "platform/system_text.h"
#include "support/bitmap_obstacle.h"
#include "support/byte_copies.h"
#include "support/conversion_failure.h"
#include "support/immutable_flag.h"
#include "support/test_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The uncompressed source of the JPEGs that the tests compress themselves.
Picture Photo() {
    return ReadPpm(TestImage("testorig.ppm"));
}

Bytes Baseline() {
    return ReadBytes(TestImage("testorig.jpg"));
}
Bytes Arithmetic() {
    return ReadBytes(TestImage("testimgari.jpg"));
}
Bytes Progressive() {
    return CompressJpeg(Photo(), {/*grayscale=*/false, /*progressive=*/true});
}
Bytes ExtendedSequential() {
    // At quality 10 libjpeg scales its standard tables by 5000 / 10 = 500 percent, so the largest
    // luminance value, 121, becomes 605. That no longer fits in a byte, and the frame marker
    // changes from 0xC0 to 0xC1.
    JpegOptions options;
    options.quality = 10;
    options.forceBaseline = false;
    return CompressJpeg(Photo(), options);
}
Bytes Grayscale() {
    return CompressJpeg(Photo(), {/*grayscale=*/true});
}
Bytes Truncated() {
    Bytes jpeg = Baseline();
    // Keeps the first 60 percent, so the headers survive and the picture data ends early. djpeg
    // then finishes with warnings, the exit code 2 that RunDjpeg accepts.
    jpeg.resize(jpeg.size() * 6 / 10);
    return jpeg;
}
// Cut off before the last scans: the decoder smooths the blocks still missing coefficients.
Bytes TruncatedProgressive() {
    Bytes jpeg = Progressive();
    jpeg.resize(jpeg.size() * 4 / 10);
    return jpeg;
}
// 908 x 596: its rows go to the file in several blocks.
Bytes Large() {
    return CompressJpeg(Enlarged(Photo(), 4), {});
}

// Builds the expected text around the system's own message for code, so it follows the language of
// the system. An empty message is reported here, because it could otherwise be missing on both
// sides and go unnoticed.
std::string FileProblemText(const std::string& path, DWORD code, const std::string& ending) {
    const std::string reason = SystemMessage(code);
    EXPECT_FALSE(reason.empty()) << "no system text for " << code;
    return "ファイル \"" + path + "\". " + reason + ending;
}

// The number is a message code from jerror.h, so expectations name the constant and follow the
// library the tests are built with.
std::string JpegErrorText(int code) {
    return "JPEG エラー #" + std::to_string(code);
}

// Not a real bitmap: it is only compared byte for byte. Finding it unchanged after a failure shows
// that the conversion neither replaced nor emptied the file.
const Bytes kEarlierBitmap = {'B', 'M', 'e', 'a', 'r', 'l', 'i', 'e', 'r'};

} // namespace

// Guards the other tests: a fixture that quietly came out as baseline would still give matching
// pixels, and the decoder path it is named for would go untested. The values are the second byte
// of the frame header's marker.
TEST(ConversionFixtures, UseTheCodingProcessesTheyAreNamedFor) {
    EXPECT_EQ(FrameOf(Baseline()).marker, 0xC0);
    EXPECT_EQ(FrameOf(ExtendedSequential()).marker, 0xC1);
    EXPECT_EQ(FrameOf(Progressive()).marker, 0xC2);
    EXPECT_EQ(FrameOf(Arithmetic()).marker, 0xC9);
    EXPECT_EQ(FrameOf(Baseline()).components, 3);
    EXPECT_EQ(FrameOf(Grayscale()).components, 1);
}

// Table entries are 0 for depths above 8 bits, where the pixels hold colours and not indices.
struct DepthCase {
    int bitsPerPixel;
    std::uint32_t colorTableEntries;
};

// GoogleTest finds this overload through the parameter's type and uses it in failure messages;
// without it the parameter would be shown as raw bytes.
void PrintTo(const DepthCase& c, std::ostream* out) {
    *out << c.bitsPerPixel << " bits";
}

class ConvertedBitmapAtDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(ConvertedBitmapAtDepth, HasTheHeadersOfTheBmpLayout) {
    const auto [bits, entries] = GetParam();
    ScratchFolder folder;
    ConvertJpegToBitmapFile(TestImage("testorig.jpg"), folder.File("out.bmp"), bits);
    const Bytes bytes = ReadBytes(folder.File("out.bmp"));
    const BmpFile bmp = ParseBmp(bytes);

    // 227 x 149 is the size of testorig.jpg. At 4 bits a row takes (908 + 31) / 32 * 4 = 116
    // bytes.
    const std::uint32_t stride = (227 * bits + 31) / 32 * 4;
    EXPECT_EQ(bmp.type, "BM");
    EXPECT_EQ(bmp.fileSize, bytes.size());
    // The stored size is checked against the real file and against the layout. At 4 bits that is
    // 14 + 40 + 64 + 116 * 149 = 17402 bytes.
    EXPECT_EQ(bmp.fileSize, 14 + 40 + 4 * entries + stride * 149);
    EXPECT_EQ(bmp.reserved, 0u);
    EXPECT_EQ(bmp.pixelOffset, 14 + 40 + 4 * entries);
    EXPECT_EQ(bmp.infoSize, 40u);
    EXPECT_EQ(bmp.width, 227);
    EXPECT_EQ(bmp.height, 149);
    EXPECT_EQ(bmp.planes, 1);
    EXPECT_EQ(bmp.bitsPerPixel, bits);
    EXPECT_EQ(bmp.compression, 0u);
    EXPECT_EQ(bmp.imageSize, stride * 149);
    EXPECT_EQ(bmp.xResolution, 0);
    EXPECT_EQ(bmp.yResolution, 0);
    // The count must be written out even for a full table, 256 at 8 bits, although ParseBmp would
    // also accept 0 there.
    EXPECT_EQ(bmp.colorsUsed, entries);
    EXPECT_EQ(bmp.colorsImportant, 0u);
    EXPECT_TRUE(bmp.unusedBitsZero);
}

// The generated names, such as 32Bits, have to be unique within the suite and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Depths, ConvertedBitmapAtDepth,
                         testing::Values(DepthCase{32, 0}, DepthCase{24, 0}, DepthCase{16, 0},
                                         DepthCase{8, 256}, DepthCase{4, 16}, DepthCase{1, 2}),
                         [](const auto& test) {
                             return std::to_string(test.param.bitsPerPixel) + "Bits";
                         });

// The size is 54 bytes of headers plus 640 * 480 * 4 = 1228800 bytes of pixels. Rows of 32-bit
// pixels need no padding.
TEST(ConvertedBitmapAtDepth, Of640By480At32BitsIs1228854Bytes) {
    Picture picture{640, 480, {}};
    for (int i = 0; i < 640 * 480; ++i) {
        // A smooth gradient whose values fit a byte: red reaches 639 / 3 = 213 and green 479 / 2 =
        // 239.
        picture.pixels.push_back(Color{static_cast<std::uint8_t>(i % 640 / 3),
                                       static_cast<std::uint8_t>(i / 640 / 2), 99});
    }
    ScratchFolder folder;
    WriteBytes(folder.File("in.jpg"), CompressJpeg(picture, {}));
    ConvertJpegToBitmapFile(folder.File("in.jpg"), folder.File("out.bmp"), 32);
    EXPECT_EQ(ReadBytes(folder.File("out.bmp")).size(), 1228854u);
}

// How the pixels of our bitmap follow from djpeg's output of the same JPEG.
enum class Oracle {
    Same,               // djpeg of the same libjpeg build decodes to the very same values
    FiveBitsPerChannel, // 16-bit pixels keep each channel's top five bits
    NearestTableEntry,  // 4 and 1 bits: djpeg's 236-colour pixel mapped to the nearest entry
};

// The JPEG is held as a function and not as bytes, so it is read or compressed when its test runs,
// not while the suite is being registered.
struct DjpegCase {
    const char* name;
    Bytes (*jpeg)();
    int bitsPerPixel;
    const char* djpegOptions;
    Oracle oracle;
};

// Turns one djpeg pixel into the colour our bitmap should hold at the same place. The table is
// used only for NearestTableEntry and must not be empty then.
Color Expected(const Color& reference, Oracle oracle, const std::vector<Color>& table) {
    switch (oracle) {
    case Oracle::Same: return reference;
    case Oracle::FiveBitsPerChannel:
        // Clearing the low three bits gives the form in which ParseBmp returns 16-bit pixels: 203
        // becomes 200. The channel is cut off, not rounded.
        return Color{static_cast<std::uint8_t>(reference.red & 0xF8),
                     static_cast<std::uint8_t>(reference.green & 0xF8),
                     static_cast<std::uint8_t>(reference.blue & 0xF8)};
    case Oracle::NearestTableEntry: break;
    }
    // Squared distance orders the entries as the true distance would, without a root. The
    // differences are signed ints, and the largest sum, 3 * 255 * 255 = 195075, fits easily.
    const auto distance = [&](const Color& c) {
        const int r = c.red - reference.red, g = c.green - reference.green,
                  b = c.blue - reference.blue;
        return r * r + g * g + b * b;
    };
    // On a tie min_element returns the first entry, so the table has to be passed in the order the
    // file stores it.
    return *std::min_element(table.begin(), table.end(), [&](const Color& a, const Color& b) {
        return distance(a) < distance(b);
    });
}

void PrintTo(const DjpegCase& c, std::ostream* out) {
    *out << c.name;
}

class ConversionLikeDjpeg : public testing::TestWithParam<DjpegCase> {};

TEST_P(ConversionLikeDjpeg, GivesItsPixels) {
    const DjpegCase& c = GetParam();
    ScratchFolder folder;
    const Bytes jpeg = c.jpeg();
    WriteBytes(folder.File("in.jpg"), jpeg);
    ConvertJpegToBitmapFile(folder.File("in.jpg"), folder.File("out.bmp"), c.bitsPerPixel);
    const BmpFile ours = ParseBmp(ReadBytes(folder.File("out.bmp")));
    // djpeg gets the very same JPEG bytes, and its files are numbered djpeg names, so they don't
    // touch in.jpg or out.bmp.
    const BmpFile reference = ParseBmp(RunDjpeg(jpeg, c.djpegOptions, folder.Path()));

    // These have to stop the test on failure: the loop below uses indices of our pixels on the
    // reference, which is valid only when both pictures have the same size.
    ASSERT_EQ(ours.bitsPerPixel, c.bitsPerPixel);
    ASSERT_EQ(ours.width, reference.width);
    ASSERT_EQ(ours.height, reference.height);
    if (c.oracle == Oracle::NearestTableEntry) {
        // The fixed table: distinct colours from black to white.
        std::vector<Color> table = ours.colorTable;
        EXPECT_NE(std::find(table.begin(), table.end(), Color{0, 0, 0}), table.end());
        EXPECT_NE(std::find(table.begin(), table.end(), Color{255, 255, 255}), table.end());
        // Sorting puts equal colours side by side, where adjacent_find sees them. It works on a
        // copy, because the comparison below needs the table in its stored order.
        std::sort(table.begin(), table.end(), [](const Color& a, const Color& b) {
            return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
        });
        EXPECT_EQ(std::adjacent_find(table.begin(), table.end()), table.end());
    }
    // Counts the differences and keeps the first position, so a wrong picture gives one readable
    // failure and not one per pixel.
    std::size_t mismatches = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        if (ours.pixels[i] == Expected(reference.pixels[i], c.oracle, ours.colorTable)) continue;
        if (mismatches++ == 0) first = i;
    }
    // Turns the index back into a position: with a width of 227, index 500 is x 46, y 2.
    EXPECT_EQ(mismatches, 0u) << "first at x " << first % ours.width << ", y "
                              << first / ours.width;
}

// Colour pictures are reduced to 236 colours only at 8 bits or fewer. Grayscale ones are reduced
// at every depth tested, even 32 bits, so their djpeg runs always carry -colors 236 -onepass.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ConversionLikeDjpeg,
    testing::Values(
        DjpegCase{"Baseline32", Baseline, 32, "", Oracle::Same},
        DjpegCase{"Baseline24", Baseline, 24, "", Oracle::Same},
        DjpegCase{"Baseline16", Baseline, 16, "", Oracle::FiveBitsPerChannel},
        DjpegCase{"Baseline8", Baseline, 8, "-colors 236", Oracle::Same},
        DjpegCase{"Baseline4", Baseline, 4, "-colors 236", Oracle::NearestTableEntry},
        DjpegCase{"Baseline1", Baseline, 1, "-colors 236", Oracle::NearestTableEntry},
        DjpegCase{"ExtendedSequential24", ExtendedSequential, 24, "", Oracle::Same},
        DjpegCase{"Progressive24", Progressive, 24, "", Oracle::Same},
        DjpegCase{"Progressive8", Progressive, 8, "-colors 236", Oracle::Same},
        DjpegCase{"Arithmetic24", Arithmetic, 24, "", Oracle::Same},
        DjpegCase{"Truncated32", Truncated, 32, "", Oracle::Same},
        DjpegCase{"TruncatedProgressive24", TruncatedProgressive, 24, "", Oracle::Same},
        DjpegCase{"Grayscale32", Grayscale, 32, "-colors 236 -onepass", Oracle::Same},
        DjpegCase{"Grayscale16", Grayscale, 16, "-colors 236 -onepass", Oracle::FiveBitsPerChannel},
        DjpegCase{"Grayscale8", Grayscale, 8, "-colors 236 -onepass", Oracle::Same},
        DjpegCase{"Grayscale1", Grayscale, 1, "-colors 236 -onepass", Oracle::NearestTableEntry},
        DjpegCase{"Large32", Large, 32, "", Oracle::Same},
        DjpegCase{"Large24", Large, 24, "", Oracle::Same},
        DjpegCase{"Large8", Large, 8, "-colors 236", Oracle::Same}),
    [](const auto& test) { return std::string(test.param.name); });

// Records where each byte of the file went.
class RecordingSink : public ByteSink {
public:
    // Sizes both buffers for the whole file up front, so that WriteAt can place blocks at any
    // offset.
    void Begin(std::uint32_t fileSize) override {
        ++begins;
        bytes.assign(fileSize, 0);
        writesPerByte.assign(fileSize, 0);
    }
    void WriteAt(std::uint32_t offset, const unsigned char* data, std::size_t size) override {
        if (offsets.empty() && begins == 0) ADD_FAILURE() << "write before Begin";
        offsets.push_back(offset);
        // On failure this returns from WriteAt before the copy, so a block reaching past the
        // announced size is reported and never written outside the buffer.
        ASSERT_LE(offset + size, bytes.size());
        std::copy(data, data + size, bytes.begin() + offset);
        for (std::size_t i = offset; i < offset + size; ++i)
            ++writesPerByte[i];
    }
    int begins = 0;
    Bytes bytes;
    // Needed beside the bytes themselves: a skipped byte stays 0 and could pass for a real zero,
    // while its count shows the gap. A count of 2 shows an overwrite.
    std::vector<int> writesPerByte;
    std::vector<std::uint32_t> offsets;
};

// Uses the large picture because a small one might fit in a single block of rows, which would
// leave the joins between blocks untested.
TEST(ConversionStream, WritesEveryByteOnceHeadersFirstAsTheFileHasThem) {
    const Bytes jpeg = Large();
    RecordingSink sink;
    WriteJpegAsBmp(CopyOfBytes(jpeg.data(), jpeg.size()), 32, sink);
    EXPECT_EQ(sink.begins, 1);
    // Stops the test if there are too few writes, since front() below needs at least one and the
    // point of the test needs several.
    ASSERT_GT(sink.offsets.size(), 2u) << "the rows should come in several blocks";
    EXPECT_EQ(sink.offsets.front(), 0u);
    // The number of bytes written exactly once must equal the size of the file, which rules out
    // gaps and overlaps together.
    EXPECT_EQ(std::count(sink.writesPerByte.begin(), sink.writesPerByte.end(), 1),
              static_cast<std::ptrdiff_t>(sink.writesPerByte.size()));

    ScratchFolder folder;
    WriteBytes(folder.File("in.jpg"), jpeg);
    ConvertJpegToBitmapFile(folder.File("in.jpg"), folder.File("out.bmp"), 32);
    // Converting to a file must give the same bytes as the stream did, which ties the checks on
    // the sink to the real output.
    EXPECT_EQ(ReadBytes(folder.File("out.bmp")), sink.bytes);
}

// The first bitmap is much larger, 54 + 2724 * 596 = 1623558 bytes against 54 + 684 * 149 =
// 101970, so anything left of it would show as a longer file. fresh.bmp is the same conversion
// without a predecessor.
TEST(ConvertingTwice, LeavesOnlyTheSecondPicture) {
    ScratchFolder folder;
    WriteBytes(folder.File("large.jpg"), Large());
    ConvertJpegToBitmapFile(folder.File("large.jpg"), folder.File("out.bmp"), 24);
    ConvertJpegToBitmapFile(TestImage("testorig.jpg"), folder.File("out.bmp"), 24);
    ConvertJpegToBitmapFile(TestImage("testorig.jpg"), folder.File("fresh.bmp"), 24);
    EXPECT_EQ(ReadBytes(folder.File("out.bmp")), ReadBytes(folder.File("fresh.bmp")));
    // The full listing also shows that no temporary file stays behind after success.
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::vector<std::string>{"fresh.bmp", "large.jpg", "out.bmp"}));
}

struct RefusalCase {
    const char* name;
    Bytes (*jpeg)();
    const char* kind;
    int jpegMessageCode; // for JpegError
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedPicture : public testing::TestWithParam<RefusalCase> {};

// Each case starts with an earlier bitmap in place, so one run checks the kind of error, its text
// and that the old file survives.
TEST_P(RefusedPicture, FailsWithItsTextAndKeepsTheEarlierBitmap) {
    const RefusalCase& c = GetParam();
    ScratchFolder folder;
    WriteBytes(folder.File("in.jpg"), c.jpeg());
    WriteBytes(folder.File("out.bmp"), kEarlierBitmap);

    const Error error = FailureOf(folder.File("in.jpg"), folder.File("out.bmp"), 32);
    EXPECT_EQ(KindName(error.Kind()), c.kind);
    // Only a JpegError carries a libjpeg message number. The other kind in this suite has one
    // fixed text, and its cases leave the code at 0.
    EXPECT_EQ(error.what(), std::string(c.kind) == "JpegError"
                                ? JpegErrorText(c.jpegMessageCode)
                                : std::string("システム リソースが足りません"));
    EXPECT_EQ(ReadBytes(folder.File("out.bmp")), kEarlierBitmap);
    // The listing would reveal a partly written file or a temporary one left in the folder.
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"in.jpg", "out.bmp"}));
}

// Two cases sit on either side of libjpeg's limit of 65500 pixels per side. A width of 65535 is
// refused by libjpeg itself, while 65500 x 65500 passes and fails later, as its bitmap would need
// 65500 * 65500 * 4 = 17161000000 bytes, more than a 32-bit file size can state.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedPicture,
    testing::Values(
        RefusalCase{"Empty", [] { return Bytes(); }, "JpegError", JERR_INPUT_EMPTY},
        RefusalCase{"StartMarkerOnly",
                    [] {
                        // A valid start-of-image marker with nothing after it, so the decoder gets
                        // past the check that stops NotAJpeg and then finds no picture.
                        return Bytes{0xFF, 0xD8};
                    },
                    "JpegError", JERR_NO_IMAGE},
        RefusalCase{"NotAJpeg", [] { return ReadBytes(TestImage("testorig.ppm")); }, "JpegError",
                    JERR_NO_SOI},
        RefusalCase{"TwelveBit", [] { return ReadBytes(TestImage("testorig12.jpg")); }, "JpegError",
                    JERR_BAD_PRECISION},
        RefusalCase{"TwoComponents", [] { return TwoComponentJpeg(); }, "JpegError",
                    JERR_CONVERSION_NOTIMPL},
        RefusalCase{"WiderThanJpegAllows", [] { return WithFrameSize(Baseline(), 65535, 149); },
                    "JpegError", JERR_IMAGE_TOO_BIG},
        RefusalCase{"BitmapOverFourGigabytes",
                    [] { return WithFrameSize(Baseline(), 65500, 65500); }, "OutOfResourcesError",
                    0},
        RefusalCase{"DecodingTooLargeToHold", DecodingTooLargeToHold, "OutOfResourcesError", 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Runs in a folder as its current folder and goes back at the end.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) {
        char previous[MAX_PATH];
        ::GetCurrentDirectoryA(MAX_PATH, previous);
        // Saved before the change, since the system does not remember the former folder.
        previous_ = previous;
        ::SetCurrentDirectoryA(folder.c_str());
    }
    // The current folder belongs to the whole process, so later tests would inherit it. Windows
    // also refuses to remove a folder that is current, so this object has to be declared after the
    // ScratchFolder and thus end before it.
    ~CurrentFolder() { ::SetCurrentDirectoryA(previous_.c_str()); }

private:
    std::string previous_;
};

// Passes bare file names, so the full path in the expected text can come only from the conversion
// resolving them against the current folder.
TEST(UnreadableJpeg, MissingFailsWithTheCannotOpenTextNamingItsFullPath) {
    ScratchFolder folder;
    const CurrentFolder inFolder(folder.Path());
    const Error error = FailureOf("missing.jpg", "out.bmp", 32);
    EXPECT_EQ(KindName(error.Kind()), "FileOpenError");
    EXPECT_EQ(error.what(), FileProblemText(FullPath(folder.File("missing.jpg")),
                                            ERROR_FILE_NOT_FOUND, " は開けません"));
    // An empty folder shows that a JPEG that can't be opened leaves no out.bmp behind.
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

TEST(UnreadableJpeg, OpenForWritingElsewhereFailsWithTheCannotOpenText) {
    ScratchFolder folder;
    WriteBytes(folder.File("in.jpg"), Baseline());
    // This handle shares both reading and writing, so it does not itself forbid a second open. The
    // violation arises because the conversion does not tolerate a writer.
    const CloseHandleOnExit writer(::CreateFileA(folder.File("in.jpg").c_str(), GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                 OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    const Error error = FailureOf(folder.File("in.jpg"), folder.File("out.bmp"), 32);
    EXPECT_EQ(KindName(error.Kind()), "FileOpenError");
    EXPECT_EQ(error.what(), FileProblemText(FullPath(folder.File("in.jpg")),
                                            ERROR_SHARING_VIOLATION, " は開けません"));
}

// The counterpart of the test above: this handle shares only reading, so the conversion succeeds
// only if it asks for no more than that.
TEST(ReadableJpeg, OpenForReadingElsewhereConverts) {
    ScratchFolder folder;
    WriteBytes(folder.File("in.jpg"), Baseline());
    const CloseHandleOnExit reader(::CreateFileA(folder.File("in.jpg").c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                                 nullptr));
    ASSERT_TRUE(reader);
    ConvertJpegToBitmapFile(folder.File("in.jpg"), folder.File("out.bmp"), 24);
    EXPECT_EQ(ParseBmp(ReadBytes(folder.File("out.bmp"))).width, 227);
}

TEST(JpegTooLargeToHold, FailsWithTheOutOfMemoryTextAndKeepsTheEarlierBitmap) {
    ScratchFolder folder;
    const std::string jpeg = folder.File("huge.jpg");
    {
        // 3 GB, more than a 32-bit process can hold; sparse, so it costs no disk space.
        const CloseHandleOnExit file(
            ::CreateFileA(jpeg.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER end;
        // The LL suffix is needed: 3 << 30 is 3221225472, which does not fit in a 32-bit int.
        end.QuadPart = 3LL << 30;
        ASSERT_TRUE(::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN));
        // Moving the file pointer alone does not change the size; this call makes its position the
        // end of the file.
        ASSERT_TRUE(::SetEndOfFile(file.Get()));
    }
    // The block above has closed its handle by now. It was opened without any sharing, so if it
    // were still open the conversion would fail to open the JPEG and never reach the memory limit.
    WriteBytes(folder.File("out.bmp"), kEarlierBitmap);
    const Error error = FailureOf(jpeg, folder.File("out.bmp"), 32);
    EXPECT_EQ(KindName(error.Kind()), "OutOfMemoryError");
    EXPECT_EQ(error.what(), std::string("メモリストリームの拡大中にメモリが足りなくなりました"));
    EXPECT_EQ(ReadBytes(folder.File("out.bmp")), kEarlierBitmap);
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"huge.jpg", "out.bmp"}));
}

TEST(ConvertingOntoAFullDisk, FailsWithTheWriteErrorTextAndKeepsTheEarlierBitmap) {
    ScratchFolder folder;
    const std::string diskFolder = folder.File("disk");
    ASSERT_TRUE(::CreateDirectoryA(diskFolder.c_str(), nullptr));
    // Declared after the ScratchFolder, so it is destroyed first and the disk is unmounted before
    // the folder around it is cleaned up.
    const FullDisk disk(diskFolder);
    // Skipped rather than failed, because without the mount the folder would lie on the normal
    // disk and the conversion would simply succeed.
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a file system needs root";
    const std::string bitmap = diskFolder + "\\out.bmp";
    // Written after the mount, so the earlier bitmap lies on the small disk and not in the folder
    // hidden beneath it.
    WriteBytes(bitmap, kEarlierBitmap);
    // 227 x 149 at 32 bits per pixel: 135 KB, more than the disk holds.
    const Error error = FailureOf(TestImage("testorig.jpg"), bitmap, 32);
    EXPECT_EQ(KindName(error.Kind()), "WriteError");
    EXPECT_EQ(error.what(), std::string("ストリームへの書き込みエラー"));
    EXPECT_EQ(ReadBytes(bitmap), kEarlierBitmap);
    // The failed attempt must not leave its unfinished output on the full disk either.
    EXPECT_EQ(FilesIn(diskFolder), std::vector<std::string>{"out.bmp"});
}

class BlockedBitmap : public testing::TestWithParam<Obstacle> {};

TEST_P(BlockedBitmap, FailsWithTheCannotCreateTextAndKeepsTheEarlierBitmap) {
    ScratchFolder folder;
    const std::string bitmap = folder.File("out.bmp");
    WriteBytes(folder.File("in.jpg"), Baseline());
    // The earlier bitmap has to be written before the obstacle is set up, since an immutable file
    // or folder would refuse it.
    WriteBytes(bitmap, kEarlierBitmap);
    {
        // Lives only in this inner block, so the obstacle is gone before the files are checked and
        // the folder is cleaned up.
        const ObstacleInTheWay obstacle(GetParam(), bitmap, folder.Path());
        const Error error = FailureOf(folder.File("in.jpg"), bitmap, 32);
        EXPECT_EQ(KindName(error.Kind()), "FileCreateError");
        EXPECT_EQ(error.what(),
                  FileProblemText(FullPath(bitmap), ERROR_ACCESS_DENIED, " を作成できません"));
    }
    EXPECT_EQ(ReadBytes(bitmap), kEarlierBitmap);
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"in.jpg", "out.bmp"}));
}

// All three obstacles have to end in the same text with ERROR_ACCESS_DENIED, whether the file or
// its folder stands in the way.
INSTANTIATE_TEST_SUITE_P(Obstacles, BlockedBitmap,
                         testing::Values(Obstacle::BitmapHeldOpen, Obstacle::BitmapImmutable,
                                         Obstacle::FolderImmutable),
                         [](const auto& test) { return std::string(NameOf(test.param)); });

TEST(ConvertJpegToBitmap, ReplacesTheBitmapBesideTheExecutableAtTheDisplayDepth) {
    const std::string bitmap = ToAnsiLossy(CompanionFile(L".bmp"));
    // With known contents already in place, the parse below succeeds only if they were really
    // replaced.
    WriteBytes(bitmap, kEarlierBitmap);
    // The bitmap lies outside any ScratchFolder and needs its own cleanup. A destructor runs even
    // if the conversion throws, and the reference stays valid because bitmap is declared before
    // this object.
    struct RemoveAtEnd {
        const std::string& path;
        ~RemoveAtEnd() { ::DeleteFileA(path.c_str()); }
    } removeAtEnd{bitmap};

    // The returned wide path must name the same file as the path worked out above, which is also
    // the one read back next.
    EXPECT_EQ(ConvertJpegToBitmap(ToWide(TestImage("testorig.jpg"))), ToWide(bitmap));
    const BmpFile bmp = ParseBmp(ReadBytes(bitmap));
    // The tests run on Wine's null display driver, a 32-bit display.
    EXPECT_EQ(DisplayColorDepth(), 32);
    // The call above passes no depth, so 32 here has to come from the display.
    EXPECT_EQ(bmp.bitsPerPixel, 32);
    EXPECT_EQ(bmp.width, 227);
}

// The memory the conversion takes, measured natively under AddressSanitizer with a cap on the
// size of any one allocation: a header claiming a picture too large for any bitmap allocates
// nothing large, and a 256 MB bitmap streams through small buffers, turned or not.
#include "picture/bmp_format.h"
#include "picture/conversion_error.h"
#include "picture/jpeg_to_bmp.h"
#include "support/byte_copies.h"
#include "support/jpeg_making.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <vector>

// Every allocation of 16 MB or more fails in this test program (when built with
// AddressSanitizer): any such attempt turns into an error the tests see.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "max_allocation_size_mb=16:allocator_may_return_null=1";
}

using namespace orvanel;
using namespace orvanel::test;

namespace {

FileBytes Owned(const Bytes& bytes) {
    return CopyOfBytes(bytes.data(), bytes.size());
}

// Keeps only what proves the file is whole: every byte written once, and the top row's colours.
class CountingSink : public ByteSink {
public:
    void Begin(std::uint32_t size) override {
        ++begins;
        fileSize = size;
    }
    void WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) override {
        ASSERT_LE(std::uint64_t{offset} + size, fileSize);
        written += size;
        largestWrite = std::max(largestWrite, size);
        if (offset + size == fileSize) lastBytes.assign(bytes + size - 8, bytes + size);
    }
    // The room is kept in a temporary file, as the program keeps it on disk.
    void TakeRoom(std::uint64_t bytes) override {
        room = std::tmpfile();
        ASSERT_NE(room, nullptr);
        roomBytes = bytes;
    }
    void WriteRoom(std::uint64_t offset, const unsigned char* bytes, std::size_t size) override {
        ASSERT_LE(offset + size, roomBytes);
        ASSERT_EQ(std::fseek(room, static_cast<long>(offset), SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(bytes, 1, size, room), size);
    }
    void ReadRoom(std::uint64_t offset, unsigned char* bytes, std::size_t size) override {
        ASSERT_LE(offset + size, roomBytes);
        ASSERT_EQ(std::fseek(room, static_cast<long>(offset), SEEK_SET), 0);
        ASSERT_EQ(std::fread(bytes, 1, size, room), size);
    }
    void GiveUpRoom() override {
        std::fclose(room);
        room = nullptr;
        roomGivenUp = true;
    }
    ~CountingSink() override {
        if (room) std::fclose(room);
    }
    int begins = 0;
    std::FILE* room = nullptr;
    std::uint64_t roomBytes = 0;
    bool roomGivenUp = false;
    std::uint64_t fileSize = 0;
    std::uint64_t written = 0;
    std::size_t largestWrite = 0;
    Bytes lastBytes; // the end of the file: the right end of the picture's top row
};

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKilobytes() {
    long pages = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * 4;
}

struct HugeCase {
    std::uint16_t width;
    std::uint16_t height;
    int bitsPerPixel;
};

void PrintTo(const HugeCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " at " << c.bitsPerPixel << " bits";
}

class NoBitmapThatLarge : public testing::TestWithParam<HugeCase> {};

TEST_P(NoBitmapThatLarge, IsRefusedFromTheHeaderWithoutAnyLargeAllocation) {
    const HugeCase& c = GetParam();
    const Bytes jpeg = WithFrameSize(GradientJpeg(64, 64), c.width, c.height);
    CountingSink sink;
    try {
        WriteJpegAsBmp(Owned(jpeg), c.bitsPerPixel, sink);
        ADD_FAILURE() << "converted";
    } catch (const ConversionError& error) {
        // A JPEG error here would be an allocation the cap refused.
        EXPECT_EQ(error.Failure(), ConversionFailure::BitmapTooLarge) << error.what();
    }
    EXPECT_EQ(sink.begins, 0);
    EXPECT_EQ(sink.written, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NoBitmapThatLarge,
                         testing::Values(HugeCase{65500, 65500, 32}, HugeCase{65500, 65500, 24},
                                         HugeCase{65500, 65500, 16}, HugeCase{65500, 16394, 32},
                                         HugeCase{32768, 43691, 24}, HugeCase{65500, 32787, 16}));

// The largest picture that fits at 32 bits is decoded just as far as its file would begin.
TEST(NoBitmapThatLarge, JustUnderTheLimitIsAcceptedUntilTheFileBegins) {
    struct StopAtBegin : CountingSink {
        void Begin(std::uint32_t size) override {
            CountingSink::Begin(size);
            throw std::length_error("stop");
        }
    } sink;
    EXPECT_THROW(WriteJpegAsBmp(Owned(WithFrameSize(GradientJpeg(64, 64), 65500, 16393)), 32, sink),
                 std::length_error);
    EXPECT_EQ(sink.fileSize, 54 + 262000ull * 16393);
}

struct StreamCase {
    int orientation;
    std::size_t largestWrite; // what a write may be
    int topRightRed;          // of the upright picture's top row, at 32 bits
};

void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << "orientation " << c.orientation;
}

class LargePicture : public testing::TestWithParam<StreamCase> {};

// 8000 x 8000 at 32 bits is a 256 MB bitmap; no allocation of 16 MB or more is allowed here.
// Turned a quarter by its Exif tag, it passes through the room, never held whole in memory.
TEST_P(LargePicture, StreamsThroughSmallBuffers) {
    const StreamCase& c = GetParam();
    const Bytes stored = GradientJpeg(8000, 8000);
    const Bytes jpeg = c.orientation == 1 ? stored : WithExifOrientation(stored, c.orientation);
    for (const int bits : {32, 24, 16}) {
        SCOPED_TRACE(bits);
        CountingSink sink;
        const long residentBefore = ResidentKilobytes();
        WriteJpegAsBmp(Owned(jpeg), bits, sink);
        const long peakGrowth = PeakResidentKilobytes() - residentBefore;
        const std::uint64_t stride = (8000ull * bits + 31) / 32 * 4;
        EXPECT_EQ(sink.begins, 1);
        EXPECT_EQ(sink.fileSize, 54 + stride * 8000);
        EXPECT_EQ(sink.written, sink.fileSize);
        EXPECT_LE(sink.largestWrite, c.largestWrite);
        EXPECT_EQ(sink.roomBytes, c.orientation == 1 ? 0 : 8000ull * 8000 * (bits / 8));
        EXPECT_EQ(sink.roomGivenUp, c.orientation != 1);
        // Far below the bitmap's size, sanitizer bookkeeping included.
        EXPECT_LT(peakGrowth, 64 * 1024) << "kB, for a bitmap of " << sink.fileSize / 1024 << " kB";
        RecordProperty("peak_resident_growth_kb_at_" + std::to_string(bits) + "_orientation_" +
                           std::to_string(c.orientation),
                       std::to_string(peakGrowth));
        if (bits == 32) {
            ASSERT_EQ(sink.lastBytes.size(), 8u);
            EXPECT_NEAR(sink.lastBytes[6], c.topRightRed, 8); // red of the top-right pixel
            EXPECT_NEAR(sink.lastBytes[5], 0, 8);             // green of the top row
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, LargePicture,
                         testing::Values(StreamCase{1, (1u << 20) - 1, 255},
                                         StreamCase{6, 16u << 20, 0}));

} // namespace

// The free space a written picture must leave on its volume (pure, natively too).
#include "platform/disk_reserve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace orvanel;

namespace {

// Two tables drive two tests: one checks the reserve computed from a volume's size alone, the
// other whether a write may go ahead given the free space, the volume and the file. Rows sit a
// byte apart around the limits, so an error of one byte in rounding or comparing fails a row.
// Sizes are plain unsigned 64-bit byte counts, so no disk is touched.
constexpr std::uint64_t kMB = 1024 * 1024;
constexpr std::uint64_t kGB = 1024 * kMB;
// As a volume size this catches rounding up by adding 9 before dividing by 10: the sum would wrap
// to 8 and give a reserve of 0 instead of 256 MB.
constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

struct ReserveCase {
    std::uint64_t volume;
    std::uint64_t reserve;
};

// 10% up to the volume where it reaches 256 MB (2,684,354,560 bytes), then 256 MB.
const ReserveCase kReserveCases[] = {
    {0, 0},
    {1, 1},
    {9, 1},
    {10, 1},
    {11, 2},
    {2 * kGB, 2 * kGB / 10 + 1},
    {2560 * kMB - 10, 256 * kMB - 1},
    {2560 * kMB - 9, 256 * kMB},
    {2560 * kMB, 256 * kMB},
    {2560 * kMB + 1, 256 * kMB},
    {4 * 1024 * kGB, 256 * kMB},
    {kMost, 256 * kMB},
};

TEST(DiskReserve, IsATenthOfTheVolumeRoundedUpOr256MegabytesWhicheverIsLess) {
    for (const ReserveCase& c : kReserveCases) {
        EXPECT_EQ(DiskReserveOf(c.volume), c.reserve) << "volume " << c.volume;
    }
}

struct WriteCase {
    const char* what;
    std::uint64_t free;
    // Sets the reserve; a volume of 0 gives a reserve of 0, so a file may then take all the free
    // space.
    std::uint64_t volume;
    // May exceed the free space: 256 MB less a file of kMost bytes wraps to 256 MB + 1, which a
    // bare subtraction would take for enough.
    std::uint64_t file;
    bool allowed;
};

const WriteCase kWriteCases[] = {
    // A 2 GB volume keeps 214,748,365 bytes free.
    {"leaves exactly the tenth", 1 * kGB, 2 * kGB, 1 * kGB - 214748365, true},
    {"leaves a byte less than the tenth", 1 * kGB, 2 * kGB, 1 * kGB - 214748364, false},
    // A frame of 30000 x 30000 on fresh ext4 volumes of 2 GB and 1900 MB.
    {"at 32 bits, larger than 2 GB", 2023571456, 2040373248, 3600000054, false},
    {"at 16 bits, leaving 213 MB of 2 GB", 2023571456, 2040373248, 1800000054, true},
    {"at 16 bits, leaving 100 MB of 1900 MB", 1904791552, 1921593344, 1800000054, false},
    // A 100 GB volume keeps 256 MB free, not 10 GB.
    {"leaves exactly 256 MB", 50 * kGB, 100 * kGB, 50 * kGB - 256 * kMB, true},
    {"leaves a byte less than 256 MB", 50 * kGB, 100 * kGB, 50 * kGB - 256 * kMB + 1, false},
    {"a small picture on a roomy disk", 50 * kGB, 100 * kGB, 256000, true},
    {"larger than what is free", 10 * kMB, 100 * kGB, 11 * kMB, false},
    {"exactly what is free", 10 * kMB, 100 * kGB, 10 * kMB, false},
    {"nothing free", 0, 100 * kGB, 1, false},
    {"an empty file on a disk below its reserve", 100 * kMB, 100 * kGB, 0, false},
    {"an empty file on a disk at its reserve", 256 * kMB, 100 * kGB, 0, true},
    {"a file of 4 GB, the largest a BMP names", 5 * kGB, 100 * kGB, 4 * kGB, true},
    {"the largest sizes do not wrap", kMost, kMost, kMost - 256 * kMB, true},
    {"a file of the largest size", 256 * kMB, kMost, kMost, false},
    {"a volume that reports no size", 1 * kMB, 0, 1 * kMB, true},
};

TEST(DiskReserve, AllowsAWriteOnlyWhenItLeavesTheReserveFree) {
    for (const WriteCase& c : kWriteCases) {
        EXPECT_EQ(LeavesDiskReserve(c.free, c.volume, c.file), c.allowed) << c.what;
    }
}

} // namespace

// Picture conversion under real faults and extreme sizes: a disk that fills up, a converted
// bitmap that cannot be replaced (through the program itself, with the logon key checked),
// headers claiming pictures too large to exist or merely very large, with the memory they take,
// and a progressive file of thousands of repeated scans.
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/system_text.h"
#include "support/bitmap_obstacle.h"
#include "support/conversion_failure.h"
#include "support/dialog_answerer.h"
#include "support/immutable_flag.h"
#include "support/jpeg_making.h"
#include "support/loop_volume.h"
#include "support/processes.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <jerror.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

const Bytes kEarlierBitmap = {'B', 'M', 'e', 'a', 'r', 'l', 'i', 'e', 'r'};
const char kWriteErrorText[] = "ストリームへの書き込みエラー";
const char kOutOfResourcesText[] = "システム リソースが足りません";

PROCESS_MEMORY_COUNTERS MemoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// How far the process's peak working set rose above its working set at the start of action.
SIZE_T PeakGrowthDuring(const std::function<void()>& action) {
    const SIZE_T before = MemoryCounters().WorkingSetSize;
    action();
    const SIZE_T peak = MemoryCounters().PeakWorkingSetSize;
    return peak > before ? peak - before : 0;
}

constexpr SIZE_T kMegabyte = 1024 * 1024;

// ---- Sizes ----------------------------------------------------------------------------------

// The header is all it takes: the conversion of jpeg at bitsPerPixel fails at once with the
// out-of-resources text, nothing of the picture's size is ever allocated or written, and the
// earlier bitmap stays as it was.
void ExpectRefusedAtOnce(const Bytes& jpeg, int bitsPerPixel) {
    ScratchFolder folder;
    WriteBytes(folder.File("huge.jpg"), jpeg);
    WriteBytes(folder.File("out.bmp"), kEarlierBitmap);

    Error error(ErrorKind::WriteError, "(not converted yet)");
    const DWORD start = ::GetTickCount();
    const SIZE_T growth = PeakGrowthDuring(
        [&] { error = FailureOf(folder.File("huge.jpg"), folder.File("out.bmp"), bitsPerPixel); });
    EXPECT_LT(::GetTickCount() - start, 2000u);
    EXPECT_EQ(KindName(error.Kind()), "OutOfResourcesError");
    EXPECT_STREQ(error.what(), kOutOfResourcesText);
    EXPECT_LT(growth, 8 * kMegabyte);
    EXPECT_EQ(ReadBytes(folder.File("out.bmp")), kEarlierBitmap);
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"huge.jpg", "out.bmp"}));
}

struct HugeCase {
    std::uint16_t width;
    std::uint16_t height;
    int bitsPerPixel;
};

void PrintTo(const HugeCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " at " << c.bitsPerPixel << " bits";
}

class PictureTooLargeForABitmap : public testing::TestWithParam<HugeCase> {};

// Above 8 bits no bitmap of that size can exist. At 8 bits and fewer the bitmap would fit, but
// the decoder's colour quantization needs the whole picture in memory, which it cannot have: the
// JPEG library runs out of memory at once.
TEST_P(PictureTooLargeForABitmap, FailsAtOnceAllocatingNothingLarge) {
    const HugeCase& c = GetParam();
    ExpectRefusedAtOnce(WithFrameSize(GradientJpeg(64, 64), c.width, c.height), c.bitsPerPixel);
}

// Each just over 4 GB or far beyond; 65500 is the largest side a JPEG may have, so at 8 bits and
// fewer every picture fits.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureTooLargeForABitmap,
                         testing::Values(HugeCase{65500, 65500, 32}, HugeCase{65500, 65500, 24},
                                         HugeCase{65500, 65500, 16}, HugeCase{65500, 16394, 32},
                                         HugeCase{32768, 43691, 24}, HugeCase{65500, 32787, 16},
                                         HugeCase{65500, 65500, 8}, HugeCase{65500, 65500, 4},
                                         HugeCase{65500, 65500, 1}));

class DecodingTooLargeToHoldAtDepth : public testing::TestWithParam<int> {};

// The bitmap fits at every depth, but the progressive picture's coefficients do not: the JPEG
// library runs out of memory as decoding starts, before the bitmap's file is begun.
TEST_P(DecodingTooLargeToHoldAtDepth, FailsAtOnceAllocatingNothingLarge) {
    ExpectRefusedAtOnce(DecodingTooLargeToHold(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Depths, DecodingTooLargeToHoldAtDepth,
                         testing::Values(32, 24, 16, 8, 4, 1));

// 8000 x 8000 gives a bitmap of 256 MB at 32 bits: it is decoded and written a few rows at a time.
// The executable may use the address space above 2 GB, which 64-bit Windows gives a 32-bit
// program that says so: libjpeg's memory for a very large progressive photo needs it.
TEST(LargePicture, TheProgramIsLargeAddressAware) {
    const Bytes exe = ReadBytes(ORVANEL_EXE);
    ASSERT_GT(exe.size(), sizeof(IMAGE_DOS_HEADER));
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, exe.data(), sizeof dos);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    const auto at = static_cast<std::size_t>(dos.e_lfanew);
    ASSERT_LE(at + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER), exe.size());
    DWORD signature = 0;
    std::memcpy(&signature, exe.data() + at, sizeof signature);
    ASSERT_EQ(signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    IMAGE_FILE_HEADER header;
    std::memcpy(&header, exe.data() + at + sizeof signature, sizeof header);
    EXPECT_EQ(header.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(header.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
}

// The upright picture's top row at its two ends, as a 8000 x 8000 gradient's file gives it.
struct LargeCase {
    int orientation;
    int leftRed, rightRed, leftGreen, rightGreen;
};

void PrintTo(const LargeCase& c, std::ostream* out) {
    *out << "orientation " << c.orientation;
}

class LargeTurnedPicture : public testing::TestWithParam<LargeCase> {};

// Turned a quarter, the bitmap passes through room past its end in the file: the memory stays
// as bounded, and the file is exactly the bitmap.
TEST_P(LargeTurnedPicture, ConvertsWithinTheStreamingMemoryBound) {
    const LargeCase& c = GetParam();
    ScratchFolder folder;
    const Bytes stored = GradientJpeg(8000, 8000);
    WriteBytes(folder.File("large.jpg"),
               c.orientation == 1 ? stored : WithExifOrientation(stored, c.orientation));
    for (const int bits : {32, 24, 16}) {
        SCOPED_TRACE(bits);
        const SIZE_T growth = PeakGrowthDuring([&] {
            ConvertJpegToBitmapFile(folder.File("large.jpg"), folder.File("out.bmp"), bits);
        });
        const std::uint64_t stride = (8000ull * bits + 31) / 32 * 4;
        const std::uint64_t fileSize = 54 + stride * 8000;
        EXPECT_EQ(std::filesystem::file_size(folder.File("out.bmp")), fileSize);
        EXPECT_LT(growth, 32 * kMegabyte) << "the bitmap has " << fileSize / kMegabyte << " MB";
        RecordProperty("peak_growth_kb_at_" + std::to_string(bits), std::to_string(growth / 1024));

        // The last row of the file is the picture's top row.
        std::FILE* file = std::fopen(folder.File("out.bmp").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::vector<unsigned char> top(stride);
        std::fseek(file, static_cast<long>(fileSize - stride), SEEK_SET);
        ASSERT_EQ(std::fread(top.data(), 1, top.size(), file), top.size());
        std::fclose(file);
        if (bits != 16) {
            const std::size_t last = (7999 * bits / 8);
            EXPECT_NEAR(top[2], c.leftRed, 8);
            EXPECT_NEAR(top[1], c.leftGreen, 8);
            EXPECT_NEAR(top[last + 2], c.rightRed, 8);
            EXPECT_NEAR(top[last + 1], c.rightGreen, 8);
        }
        std::remove(folder.File("out.bmp").c_str());
        EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"large.jpg"});
    }
}

// Red grows from left to right in the stored picture, green from top to bottom: turned a
// quarter clockwise, the top row is the stored left column from the bottom up.
INSTANTIATE_TEST_SUITE_P(Turns, LargeTurnedPicture,
                         testing::Values(LargeCase{1, 0, 249, 0, 0}, LargeCase{6, 0, 0, 249, 0}));

// ---- A flood of scans ------------------------------------------------------------------------

// 20,000 copies of a progressive 1024 x 768 picture's last refinement scan: decoding it whole
// walks every coefficient 20,000 times. The decoder stops at the 501st scan.
Bytes ScanFlood() {
    return WithRefinementScanRepeated(ProgressiveGradientJpeg(1024, 768), 20000);
}

class ScanFloodAtDepth : public testing::TestWithParam<int> {};

TEST_P(ScanFloodAtDepth, FailsWithTheJpegErrorLeavingTheEarlierBitmap) {
    ScratchFolder folder;
    WriteBytes(folder.File("flood.jpg"), ScanFlood());
    WriteBytes(folder.File("out.bmp"), kEarlierBitmap);
    const Error error = FailureOf(folder.File("flood.jpg"), folder.File("out.bmp"), GetParam());
    EXPECT_EQ(KindName(error.Kind()), "JpegError");
    EXPECT_STREQ(error.what(), ("JPEG エラー #" + std::to_string(JERR_BAD_PROGRESSION)).c_str());
    EXPECT_EQ(ReadBytes(folder.File("out.bmp")), kEarlierBitmap);
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"flood.jpg", "out.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(Depths, ScanFloodAtDepth, testing::Values(32, 24, 16, 8, 4, 1));

// ---- Faults while the bitmap is written ----------------------------------------------------

// A folder of its own on drive T:, a 4 MB disk (support/tiny_disk.sh); unavailable when the
// machine could not mount it.
class TinyDiskFolder {
public:
    TinyDiskFolder() {
        ULARGE_INTEGER total{};
        if (!::GetDiskFreeSpaceExA("T:\\", nullptr, &total, nullptr) ||
            total.QuadPart > 16 * kMegabyte) {
            return;
        }
        path_ = "T:\\" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::GetCurrentProcessId());
        std::replace(path_.begin() + 3, path_.end(), '/', '-');
        std::filesystem::remove_all(path_);
        if (!::CreateDirectoryA(path_.c_str(), nullptr)) path_.clear();
    }
    ~TinyDiskFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TinyDiskFolder(const TinyDiskFolder&) = delete;
    TinyDiskFolder& operator=(const TinyDiskFolder&) = delete;

    bool Available() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }
    static ULONGLONG FreeBytes() {
        ULARGE_INTEGER free{};
        ::GetDiskFreeSpaceExA("T:\\", &free, nullptr, nullptr);
        return free.QuadPart;
    }

private:
    std::string path_;
};

// 1600 x 1200: 7.7 MB at 32 bits, 5.8 MB at 24, more than the tiny disk holds.
Bytes PictureLargerThanTheDisk() {
    return GradientJpeg(1600, 1200);
}

class FullDisk : public testing::TestWithParam<int> {};

TEST_P(FullDisk, FailsWithTheStreamTextLeavingTheEarlierBitmapAndNoTemporaryFile) {
    TinyDiskFolder disk;
    if (!disk.Available()) GTEST_SKIP() << "no tiny disk as T: (mounting a tmpfs needs root)";
    ScratchFolder folder;
    WriteBytes(folder.File("large.jpg"), PictureLargerThanTheDisk());
    WriteBytes(disk.File("out.bmp"), kEarlierBitmap);
    const ULONGLONG freeBefore = TinyDiskFolder::FreeBytes();

    const Error error = FailureOf(folder.File("large.jpg"), disk.File("out.bmp"), GetParam());
    EXPECT_EQ(KindName(error.Kind()), "WriteError");
    EXPECT_STREQ(error.what(), kWriteErrorText);
    EXPECT_EQ(ReadBytes(disk.File("out.bmp")), kEarlierBitmap);
    EXPECT_EQ(FilesIn(disk.Path()), std::vector<std::string>{"out.bmp"});
    EXPECT_EQ(TinyDiskFolder::FreeBytes(), freeBefore);

    // With room again the same conversion goes through.
    ConvertJpegToBitmapFile(TestImage("testorig.jpg"), disk.File("out.bmp"), GetParam());
    EXPECT_EQ(ReadBytes(disk.File("out.bmp"))[0], 'B');
}

INSTANTIATE_TEST_SUITE_P(Depths, FullDisk, testing::Values(32, 24));

// A picture whose sides swap passes through room past the bitmap's end for a while, a byte a
// pixel below 8 bits: 2100 x 2100 at 4 bits fits the tiny disk as it is stored (2.2 MB) but not
// with its 4.4 MB of room too.
TEST(FullDisk, ATurnedPictureWithoutRoomToTurnInFailsAsAFullDiskLeavingNothing) {
    TinyDiskFolder disk;
    if (!disk.Available()) GTEST_SKIP() << "no tiny disk as T: (mounting a tmpfs needs root)";
    ScratchFolder folder;
    const Bytes stored = GradientJpeg(2100, 2100);
    WriteBytes(folder.File("stored.jpg"), stored);
    WriteBytes(folder.File("turned.jpg"), WithExifOrientation(stored, 6));
    WriteBytes(disk.File("out.bmp"), kEarlierBitmap);
    const ULONGLONG freeBefore = TinyDiskFolder::FreeBytes();

    const Error error = FailureOf(folder.File("turned.jpg"), disk.File("out.bmp"), 4);
    EXPECT_EQ(KindName(error.Kind()), "WriteError");
    EXPECT_STREQ(error.what(), kWriteErrorText);
    EXPECT_EQ(ReadBytes(disk.File("out.bmp")), kEarlierBitmap);
    EXPECT_EQ(FilesIn(disk.Path()), std::vector<std::string>{"out.bmp"});
    EXPECT_EQ(TinyDiskFolder::FreeBytes(), freeBefore);

    // The same picture as stored fits, and nothing is left beside it.
    ConvertJpegToBitmapFile(folder.File("stored.jpg"), disk.File("out.bmp"), 4);
    EXPECT_EQ(ReadBytes(disk.File("out.bmp")).size(), 54u + 16 * 4 + 1052 * 2100);
    EXPECT_EQ(FilesIn(disk.Path()), std::vector<std::string>{"out.bmp"});
}

// Once turned, the bitmap is as large as its picture says: the room it was turned in is gone.
TEST(TurnedPicture, LeavesABitmapOfItsOwnSizeAndNothingBeside) {
    ScratchFolder folder;
    // At 32 bits it passes through room (5.2 MB of pixels); at 16 and 4 it is turned in memory.
    WriteBytes(folder.File("turned.jpg"), WithExifOrientation(GradientJpeg(1300, 1000), 6));
    for (const int bits : {32, 16, 4}) {
        SCOPED_TRACE(bits);
        ConvertJpegToBitmapFile(folder.File("turned.jpg"), folder.File("out.bmp"), bits);
        const std::size_t stride = (1000u * bits + 31) / 32 * 4;
        const std::size_t table = bits == 4 ? 16 * 4 : 0;
        EXPECT_EQ(ReadBytes(folder.File("out.bmp")).size(), 54 + table + stride * 1300);
        EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"out.bmp", "turned.jpg"}));
    }
}

// The five logon values as text ("<absent>" for a missing one).
std::vector<std::string> LogonValues() {
    std::vector<std::string> values;
    for (const char* name :
         {"Wallpaper", "WallpaperStyle", "TileWallpaper", "WallpaperOriginX", "WallpaperOriginY"})
        values.push_back(StringValue(HKEY_USERS, kLogonDesktopKey, name));
    return values;
}

// Orvanel.exe copied into a folder and started there with a picture: the command-line mode,
// which converts into the bitmap beside the executable.
// Runs the program with the picture and answers its last-resort box; returns the box's text
// after its first line (the program and the error's place).
std::string RunAndAnswer(const std::string& exe, const std::string& picture) {
    std::unique_ptr<DialogAnswerer> lastResortBox;
    const DWORD exitCode = RunProgram("\"" + exe + "\" \"" + picture + "\"", [&](DWORD processId) {
        lastResortBox =
            std::make_unique<DialogAnswerer>("アプリケーション エラー", IDOK, processId);
    });
    EXPECT_EQ(exitCode, 1u);
    EXPECT_TRUE(lastResortBox->WaitAnswered(1000)) << "no last-resort box";
    const std::string text = lastResortBox->Text();
    const auto secondLine = text.find('\n');
    EXPECT_NE(secondLine, std::string::npos) << text;
    return secondLine == std::string::npos ? text : text.substr(secondLine + 1);
}

class BlockedApply : public testing::TestWithParam<Obstacle> {
protected:
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
};

TEST_P(BlockedApply, ShowsTheTextAndChangesNeitherTheBitmapNorTheLogonValues) {
    ScratchFolder scratch;
    TinyDiskFolder disk;
    if (GetParam() == Obstacle::DiskFull && !disk.Available())
        GTEST_SKIP() << "no tiny disk as T: (mounting a tmpfs needs root)";
    const std::string folder = GetParam() == Obstacle::DiskFull ? disk.Path() : scratch.File("app");
    if (GetParam() != Obstacle::DiskFull) ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string exe = folder + "\\Orvanel.exe";
    const std::string bitmap = folder + "\\Orvanel.bmp";
    ASSERT_TRUE(::CopyFileA(WindowsPath(ORVANEL_EXE).c_str(), exe.c_str(), FALSE));
    WriteBytes(bitmap, kEarlierBitmap);
    const std::string picture = scratch.File("large photo.jpg");
    WriteBytes(picture, PictureLargerThanTheDisk());

    SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper", "0");
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "WallpaperStyle", "2");
    const std::vector<std::string> before = LogonValues();

    {
        const std::string expected = GetParam() == Obstacle::DiskFull
                                         ? std::string(kWriteErrorText)
                                         : "ファイル \"" + bitmap + "\". " +
                                               SystemMessage(ERROR_ACCESS_DENIED) +
                                               " を作成できません";
        const ObstacleInTheWay obstacle(GetParam(), bitmap, folder);
        EXPECT_EQ(RunAndAnswer(exe, picture), expected + ".");
    }
    EXPECT_EQ(ReadBytes(bitmap), kEarlierBitmap);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Orvanel.bmp", "Orvanel.exe"}));
    EXPECT_EQ(LogonValues(), before);
}

struct RefusedJpegCase {
    const char* name;
    Bytes (*jpeg)();
    std::string text; // the last-resort box's error text
};

void PrintTo(const RefusedJpegCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedJpegApplied : public testing::TestWithParam<RefusedJpegCase> {};

// Orvanel.exe given a JPEG the conversion refuses: the conversion's error at once, exit code 1,
// and the converted bitmap and the logon values as they were.
TEST_P(RefusedJpegApplied, ShowsItsTextAndChangesNeitherTheBitmapNorTheLogonValues) {
    const RefusedJpegCase& c = GetParam();
    const RegistrySnapshot logonKey(HKEY_USERS, kLogonDesktopKey);
    ScratchFolder scratch;
    const std::string folder = scratch.File("app");
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const std::string exe = folder + "\\Orvanel.exe";
    ASSERT_TRUE(::CopyFileA(WindowsPath(ORVANEL_EXE).c_str(), exe.c_str(), FALSE));
    WriteBytes(folder + "\\Orvanel.bmp", kEarlierBitmap);
    const std::string picture = scratch.File("refused.jpg");
    WriteBytes(picture, c.jpeg());
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
    const std::vector<std::string> before = LogonValues();

    EXPECT_EQ(RunAndAnswer(exe, picture), c.text + ".");
    EXPECT_EQ(ReadBytes(folder + "\\Orvanel.bmp"), kEarlierBitmap);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Orvanel.bmp", "Orvanel.exe"}));
    EXPECT_EQ(LogonValues(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedJpegApplied,
    testing::Values(RefusedJpegCase{"ScanFlood", ScanFlood,
                                    "JPEG エラー #" + std::to_string(JERR_BAD_PROGRESSION)},
                    RefusedJpegCase{"DecodingTooLargeToHold", DecodingTooLargeToHold,
                                    kOutOfResourcesText}),
    [](const auto& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(Obstacles, BlockedApply,
                         testing::Values(Obstacle::DiskFull, Obstacle::BitmapHeldOpen,
                                         Obstacle::BitmapImmutable, Obstacle::FolderImmutable),
                         [](const auto& test) { return std::string(NameOf(test.param)); });

// ---- A picture that would fill its volume ----------------------------------------------------

// 30000 x 30000 pixels in a few kilobytes: the data ends after the first rows and the rest
// decodes from nothing, into a bitmap of 1,800,000,054 bytes at 16 bits and 3,600,000,054 at 32.
Bytes FewKilobytesOf30000Squared() {
    return WithFrameSize(GradientJpeg(64, 64), 30000, 30000);
}

constexpr char kNoLoopVolume[] = "no loop-mounted volume (mounting one needs root)";

// 1900 MB hold the bitmap at 16 bits, which would leave about 100 MB free, less than a tenth.
TEST(PictureLeavingTooLittleFree, FailsWithTheStreamTextLeavingTheEarlierBitmapAndTheFreeSpace) {
    ScratchFolder scratch;
    const LoopVolume volume(scratch.File("volume"), 1900);
    if (!volume.Available()) GTEST_SKIP() << kNoLoopVolume;
    const Bytes jpeg = FewKilobytesOf30000Squared();
    ASSERT_LT(jpeg.size(), 8192u);
    WriteBytes(scratch.File("huge.jpg"), jpeg);
    WriteBytes(volume.File("out.bmp"), kEarlierBitmap);
    const unsigned long long freeBefore = volume.FreeBytes();
    ASSERT_GT(freeBefore, 1800000054ull) << "the bitmap fits";
    ASSERT_LT(freeBefore - 1800000054ull, volume.TotalBytes() / 10) << "a tenth would not stay";

    const Error error = FailureOf(scratch.File("huge.jpg"), volume.File("out.bmp"), 16);
    EXPECT_EQ(KindName(error.Kind()), "WriteError");
    EXPECT_STREQ(error.what(), kWriteErrorText);
    EXPECT_EQ(ReadBytes(volume.File("out.bmp")), kEarlierBitmap);
    EXPECT_EQ(FilesIn(volume.Folder()), std::vector<std::string>{"out.bmp"});
    EXPECT_EQ(volume.FreeBytes(), freeBefore);

    // A bitmap that leaves a tenth free is written there.
    ConvertJpegToBitmapFile(TestImage("testorig.jpg"), volume.File("out.bmp"), 16);
    EXPECT_EQ(ReadBytes(volume.File("out.bmp")).size(), 54u + 228 * 149 * 2);
}

// The lowest free space of a volume while action runs, looked at every 20 ms.
unsigned long long LowestFreeDuring(const LoopVolume& volume, const std::function<void()>& action) {
    std::atomic<bool> done{false};
    std::atomic<unsigned long long> lowest{volume.FreeBytes()};
    std::thread watcher([&] {
        while (!done) {
            const unsigned long long free = volume.FreeBytes();
            if (free < lowest) lowest = free;
            ::Sleep(20);
        }
    });
    action();
    done = true;
    watcher.join();
    return lowest;
}

// Orvanel.exe on a volume of 2 GB given the 3.6 GB bitmap's picture at 32 bits: refused before any
// of the bitmap is written, so the volume never fills, even for a moment.
TEST(PictureLargerThanItsVolumeApplied, ShowsTheStreamTextWithoutEverFillingTheVolume) {
    const RegistrySnapshot logonKey(HKEY_USERS, kLogonDesktopKey);
    ScratchFolder scratch;
    const LoopVolume volume(scratch.File("volume"), 2048);
    if (!volume.Available()) GTEST_SKIP() << kNoLoopVolume;
    ASSERT_LT(volume.TotalBytes(), 2 * 1024 * kMegabyte) << "the volume is mounted";
    const std::string exe = volume.File("Orvanel.exe");
    const std::string bitmap = volume.File("Orvanel.bmp");
    ASSERT_TRUE(::CopyFileA(WindowsPath(ORVANEL_EXE).c_str(), exe.c_str(), FALSE));
    WriteBytes(bitmap, kEarlierBitmap);
    const std::string picture = scratch.File("huge.jpg");
    WriteBytes(picture, FewKilobytesOf30000Squared());
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
    const std::vector<std::string> before = LogonValues();
    const unsigned long long freeBefore = volume.FreeBytes();

    std::string text;
    const unsigned long long lowest =
        LowestFreeDuring(volume, [&] { text = RunAndAnswer(exe, picture); });
    EXPECT_EQ(text, std::string(kWriteErrorText) + ".");
    EXPECT_EQ(lowest, freeBefore) << "the volume had " << (freeBefore - lowest) / kMegabyte
                                  << " MB less free while the program ran";
    EXPECT_EQ(ReadBytes(bitmap), kEarlierBitmap);
    EXPECT_EQ(FilesIn(volume.Folder()), (std::vector<std::string>{"Orvanel.bmp", "Orvanel.exe"}));
    EXPECT_EQ(LogonValues(), before);
}

} // namespace

// The logon pictures on a volume that has too little room for them: Orvanel.exe refuses each with
// the disk-full text before anything of it is written.
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen_fixture.h"
#include "support/loop_volume.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Where the volume is mounted: the own folder, or the OEM background folder of Windows 7.
enum class FullPlace { OwnFolder, OemFolder };

const char* NameOf(FullPlace place) {
    switch (place) {
    case FullPlace::OwnFolder: return "OwnFolder";
    case FullPlace::OemFolder: return "OemFolder";
    }
    return "?";
}

void PrintTo(FullPlace place, std::ostream* out) {
    *out << NameOf(place);
}

class LogonPictureOnAFullVolume : public LogonScreen,
                                  public testing::WithParamInterface<FullPlace> {};

TEST_P(LogonPictureOnAFullVolume, IsRefusedWithTheDiskFullTextLeavingNothingThere) {
    if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "no logon picture on this Windows";
    if (GetParam() == FullPlace::OemFolder && kind != LogonScreenKind::OemBackground)
        GTEST_SKIP() << "only Windows 7 has the OEM background";
    if (GetParam() == FullPlace::OemFolder && UnderWow64())
        GTEST_SKIP() << "the host path of Sysnative is not known";
    const std::string place = GetParam() == FullPlace::OwnFolder ? OwnFolder() : OemFolder();
    std::filesystem::create_directories(std::filesystem::path(place).parent_path());
    const LoopVolume volume(place, 64);
    if (!volume.Available()) GTEST_SKIP() << "no loop-mounted volume (mounting one needs root)";
    // A few kilobytes free beyond the reserve of a tenth: the picture would fit, but leave less.
    ASSERT_TRUE(volume.FillLeaving(volume.TotalBytes() / 10 + 8192, "filler"));
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    SetClassicLayout(kStretched);

    const auto [text, exitCode] = RunFailing(photo);
    EXPECT_EQ(exitCode, 1u);
    EXPECT_NE(text.find("\nストリームへの書き込みエラー."), std::string::npos) << text;
    EXPECT_EQ(FilesIn(place), std::vector<std::string>{"filler"});
}

INSTANTIATE_TEST_SUITE_P(Places, LogonPictureOnAFullVolume,
                         testing::Values(FullPlace::OwnFolder, FullPlace::OemFolder),
                         [](const auto& test) { return std::string(NameOf(test.param)); });

} // namespace

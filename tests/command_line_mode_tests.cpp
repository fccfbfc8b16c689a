// Orvanel.exe started with a parameter: applies it to the logon values and ends; errors end it
// through the last-resort box.
#include "support/dialog_answerer.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace orvanel::test;

namespace {

// A path of this machine's file system as Windows programs under Wine name it.
std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

const std::string kExe = WindowsPath(ORVANEL_EXE);
const std::string kConvertedBitmap = kExe.substr(0, kExe.size() - 4) + ".bmp";

std::string Logon(const std::string& name) { return StringValue(HKEY_USERS, kLogonDesktopKey, name); }
void SetLogon(const std::string& name, const std::string& text) {
    SetStringValue(HKEY_USERS, kLogonDesktopKey, name, text);
}

class CommandLineMode : public testing::Test {
protected:
    RegistrySnapshot logonKey{HKEY_USERS, kLogonDesktopKey};
    ScratchFolder folder;

    DWORD Run(const std::string& arguments) { return RunProgram("\"" + kExe + "\" " + arguments); }
};

} // namespace

TEST_F(CommandLineMode, AppliesABitmapPathUnchangedAndKeepsTheOptions) {
    SetLogon("TileWallpaper", "0");
    SetLogon("WallpaperStyle", "2");
    SetLogon("WallpaperOriginX", "10");
    SetLogon("WallpaperOriginY", "20");
    EXPECT_EQ(Run("a.bmp b.bmp"), 0u);
    EXPECT_EQ(Logon("Wallpaper"), "a.bmp");
    EXPECT_EQ(Logon("TileWallpaper"), "0");
    EXPECT_EQ(Logon("WallpaperStyle"), "2");
    EXPECT_EQ(Logon("WallpaperOriginX"), "10");
    EXPECT_EQ(Logon("WallpaperOriginY"), "20");
}

TEST_F(CommandLineMode, NormalisesTheOptionsItReadBack) {
    SetLogon("TileWallpaper", "00");
    SetLogon("WallpaperStyle", "1");
    DeleteRawValue(HKEY_USERS, kLogonDesktopKey, "WallpaperOriginX");
    SetLogon("WallpaperOriginY", "5");
    EXPECT_EQ(Run("\"C:\\My Pics\\a b.bmp\""), 0u);
    EXPECT_EQ(Logon("Wallpaper"), "C:\\My Pics\\a b.bmp");
    EXPECT_EQ(Logon("TileWallpaper"), "1");
    EXPECT_EQ(Logon("WallpaperStyle"), "0");
    EXPECT_EQ(Logon("WallpaperOriginX"), "<absent>");
    EXPECT_EQ(Logon("WallpaperOriginY"), "<absent>");
}

TEST_F(CommandLineMode, SwitchNInEitherCaseRemovesTheWallpaper) {
    for (const char* option : {"/N", "/n"}) {
        SetLogon("Wallpaper", "C:\\old.bmp");
        EXPECT_EQ(Run(option), 0u);
        EXPECT_EQ(Logon("Wallpaper"), "") << option;
    }
}

TEST_F(CommandLineMode, ConvertsAJpegAndWritesTheConvertedBitmapsPath) {
    const std::string picture = folder.File("photo.JPEG");
    std::filesystem::copy_file(TestImage("testorig.jpg"), picture);
    EXPECT_EQ(Run("\"" + picture + "\""), 0u);
    EXPECT_EQ(Logon("Wallpaper"), kConvertedBitmap);
    const auto bitmap = ReadBytes(ORVANEL_EXE_DIR "/Orvanel.bmp");
    ASSERT_GE(bitmap.size(), 54u);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');
}

TEST_F(CommandLineMode, ABadPictureEndsInTheLastResortBoxWithExitCodeOne) {
    SetLogon("Wallpaper", "C:\\old.bmp");
    const std::string picture = folder.File("not a picture.jpg");
    WriteBytes(picture, {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
    DialogAnswerer answerer("アプリケーション エラー", IDOK, DialogAnswerer::kAnyProcess);
    EXPECT_EQ(Run("\"" + picture + "\""), 1u);
    ASSERT_TRUE(answerer.WaitAnswered(1000));
    const std::string text = answerer.Text();
    EXPECT_NE(text.find("がモジュール Orvanel.exe の "), std::string::npos) << text;
    EXPECT_NE(text.find("で発生しました。\nJPEG エラー #"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '.');
    EXPECT_TRUE(answerer.HadIcon());
    EXPECT_EQ(answerer.Owner(), nullptr);
    EXPECT_EQ(Logon("Wallpaper"), "C:\\old.bmp");
}

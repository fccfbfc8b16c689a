// Orvanel.exe started with hostile command lines: paths over 260 bytes, unbalanced and empty
// quotes, double-byte folders whose trail byte is "\"; each ends as the splitting rules say.
#include "platform/ansi_path.h"
#include "platform/handles.h"
#include "platform/system_text.h"
#include "support/dialog_answerer.h"
#include "support/processes.h"
#include "support/read_only_key.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <memory>

using namespace orvanel;
using namespace orvanel::test;

namespace {

std::string LogonWallpaper() {
    return StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper");
}

// 表 in Shift-JIS: its trail byte is the code of "\".
const std::string kHyou = "\x95\x5C";

// A copy of Orvanel.exe in a scratch folder, run with a command line of the test's making.
class HostileCommandLine : public testing::Test {
protected:
    HostileCommandLine() {
        ::CopyFileA(WindowsPath(ORVANEL_EXE).c_str(), exe_.c_str(), FALSE);
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
    }

    // Runs the copy with arguments after its quoted path; answers a last-resort box, whose text
    // lands in boxText, and the application's error box, whose text lands in errorBoxText.
    // Returns the exit code.
    DWORD Run(const std::string& arguments) { return RunLine("\"" + exe_ + "\" " + arguments); }
    // The same with arguments in UTF-16, which the ANSI code page may not represent.
    DWORD Run(const std::wstring& arguments) {
        return RunLine(L"\"" + std::wstring(exe_.begin(), exe_.end()) + L"\" " + arguments);
    }

    template <typename Text> DWORD RunLine(const Text& commandLine) {
        std::unique_ptr<DialogAnswerer> lastResortBox;
        std::unique_ptr<DialogAnswerer> errorBox;
        const DWORD exitCode = RunProgram(commandLine, [&](DWORD processId) {
            lastResortBox =
                std::make_unique<DialogAnswerer>("アプリケーション エラー", IDOK, processId);
            errorBox = std::make_unique<DialogAnswerer>("Orvanel", IDOK, processId);
        });
        boxText =
            lastResortBox->WaitAnswered(exitCode == 0 ? 0 : 1000) ? lastResortBox->Text() : "";
        errorBoxText = errorBox->WaitAnswered(0) ? errorBox->Text() : "";
        return exitCode;
    }

    ScratchFolder folder_;
    const std::string exe_ = folder_.File("Orvanel.exe");
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
    std::string boxText;
    std::string errorBoxText;
};

std::string SecondLine(const std::string& text) {
    const auto end = text.find('\n');
    return end == std::string::npos ? "<one line: " + text + ">" : text.substr(end + 1);
}

std::vector<std::string> LogonValues() {
    std::vector<std::string> values;
    for (const char* name :
         {"Wallpaper", "WallpaperStyle", "TileWallpaper", "WallpaperOriginX", "WallpaperOriginY"})
        values.push_back(StringValue(HKEY_USERS, kLogonDesktopKey, name));
    return values;
}

TEST_F(HostileCommandLine, AppliesEveryParameterTheSplittingRulesGive) {
    const std::string longPath =
        "C:\\" + std::string(300, 'p') + "\\" + std::string(20, 'q') + ".bmp";
    struct Case {
        const char* label;
        std::string arguments;
        std::string wallpaper;
    };
    const std::vector<Case> cases = {
        {"path over 260 bytes", longPath + " ignored.bmp", longPath},
        {"quoted path over 260 bytes", "\"" + longPath + "\"", longPath},
        {"unbalanced quote runs to the end", "\"C:\\My Pics\\a b.bmp", "C:\\My Pics\\a b.bmp"},
        {"empty quotes are skipped", "\"\" \"\" C:\\x.bmp", "C:\\x.bmp"},
        {"empty quotes opening a parameter", "\"\"C:\\y.bmp", "C:\\y.bmp"},
        {"quotes inside a parameter", "C:\\\"My Pics\"\\z.bmp", "C:\\My Pics\\z.bmp"},
        {"a lone quote is an empty picture", "\"", ""},
        {"double-byte folder", "C:\\" + kHyou + "\\" + kHyou + ".bmp",
         "C:\\" + kHyou + "\\" + kHyou + ".bmp"},
        // The trail byte is no folder separator: the extension is ".jpg表", not a JPEG's.
        {"trail byte after a dot", "C:\\a.jpg" + kHyou, "C:\\a.jpg" + kHyou},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        EXPECT_EQ(Run(c.arguments), 0u) << boxText;
        EXPECT_EQ(LogonWallpaper(), c.wallpaper);
    }
}

TEST_F(HostileCommandLine, ConvertsAJpegInAQuotedDoubleByteFolderWithBlanks) {
    const std::string pictures = folder_.File(kHyou + " " + kHyou);
    ASSERT_TRUE(::CreateDirectoryA(pictures.c_str(), nullptr));
    const std::string picture = pictures + "\\" + kHyou + ".JPG";
    ASSERT_TRUE(::CopyFileA(TestImage("testorig.jpg").c_str(), picture.c_str(), FALSE));

    EXPECT_EQ(Run("\"" + picture + "\""), 0u) << boxText;
    const std::string bitmap = folder_.File("Orvanel.bmp");
    EXPECT_EQ(LogonWallpaper(), bitmap);
    const auto bytes = ReadBytes(bitmap);
    ASSERT_GE(bytes.size(), 26u);
    EXPECT_EQ(bytes[18] | bytes[19] << 8, 227); // the photo's width
}

TEST_F(HostileCommandLine, AJpegPathOver260BytesFailsNamingItWholeWithTheSystemsReason) {
    const std::string picture = folder_.File(std::string(280, 'j') + ".jpg");
    // What the system says when the file is opened by that name.
    const CloseHandleOnExit opened(::CreateFileW(ToWide(picture).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                                 nullptr));
    const DWORD code = ::GetLastError();
    ASSERT_FALSE(opened);

    EXPECT_EQ(Run(picture), 1u);
    const auto secondLine = boxText.find('\n');
    ASSERT_NE(secondLine, std::string::npos) << boxText;
    EXPECT_EQ(boxText.substr(secondLine + 1),
              "ファイル \"" + picture + "\". " + SystemMessage(code) + " は開けません.");
    EXPECT_EQ(LogonWallpaper(), "C:\\before.bmp");
}

TEST_F(HostileCommandLine, TheLastResortBoxNamesAnExecutableWhoseNameEndsInA5CTrailByte) {
    const std::string renamed = folder_.File("Orvanel" + kHyou + ".exe");
    ASSERT_TRUE(::CopyFileA(exe_.c_str(), renamed.c_str(), FALSE));
    const std::string picture = folder_.File("not a picture.jpg");
    WriteBytes(picture, {'n', 'o', 't'});

    EXPECT_EQ(RunLine("\"" + renamed + "\" \"" + picture + "\""), 1u);
    EXPECT_NE(boxText.find("がモジュール Orvanel" + kHyou + ".exe の "), std::string::npos)
        << boxText;
}

// Paths the ANSI code page cannot represent ("café" on 932, "한국" on 932 and 1252) are written
// exactly as they are: an existing bitmap and one that does not exist, like any bitmap's path.
TEST_F(HostileCommandLine, APathTheCodePageCannotRepresentIsWrittenExactly) {
    const std::wstring folder = ToWide(folder_.Path());
    const std::wstring picture = folder + L"\\caf\u00e9.bmp";
    const CloseHandleOnExit file(
        ::CreateFileW(picture.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    EXPECT_EQ(Run(L"\"" + picture + L"\""), 0u) << boxText;
    EXPECT_EQ(WideStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), picture);

    const std::wstring missing = folder + L"\\\ud55c\uad6d.bmp";
    EXPECT_EQ(Run(L"\"" + missing + L"\""), 0u) << boxText;
    EXPECT_EQ(WideStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), missing);
}

// A user without full access to the logon key: nothing reads back, and the first write fails
// naming "WallpaperStyle"; the process ends through the last-resort box and nothing changes.
TEST_F(HostileCommandLine, WithoutAccessToTheLogonKeyTheFirstWriteFailsAndNothingChanges) {
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper", "0");
    const std::vector<std::string> before = LogonValues();
    {
        const ReadOnlyKey lock(HKEY_USERS, kLogonDesktopKey);
        EXPECT_EQ(Run("C:\\new.bmp"), 1u);
    }
    EXPECT_EQ(SecondLine(boxText), "'WallpaperStyle' の設定に失敗しました.");
    EXPECT_EQ(errorBoxText, "");
    EXPECT_EQ(LogonValues(), before);
}

// A "TileWallpaper" of another type stops the read-back in the application's error box; the run
// then goes on with no display method selected, which writes "TileWallpaper" "1".
TEST_F(HostileCommandLine, ATileValueOfAnotherTypeIsShownAndTheApplyGoesOn) {
    const DWORD zero = 0;
    SetRawValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper", REG_DWORD, &zero, sizeof zero);
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "WallpaperStyle", "2");
    EXPECT_EQ(Run("C:\\new.bmp"), 0u) << boxText;
    EXPECT_EQ(errorBoxText, "'TileWallpaper' のデータ型が不正です.");
    EXPECT_EQ(LogonWallpaper(), "C:\\new.bmp");
    EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper"), "1");
    // The read-back ended before "WallpaperStyle": stretching stays off.
    EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "WallpaperStyle"), "0");
}

} // namespace

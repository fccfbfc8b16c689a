// Orvanel.exe started with a parameter: applies it to the logon values and ends; errors end it
// through the last-resort box.
#include "platform/handles.h"
#include "support/dialog_answerer.h"
#include "support/processes.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "support/verb_item.h"
#include "support/window_watcher.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace orvanel;
using namespace orvanel::test;

namespace {

const std::string kExe = WindowsPath(ORVANEL_EXE);
// The program's path with its last four characters, the extension, replaced: a converted picture
// is expected beside the program under the program's own name.
const std::string kConvertedBitmap = kExe.substr(0, kExe.size() - 4) + ".bmp";

std::string Logon(const std::string& name) {
    return StringValue(HKEY_USERS, kLogonDesktopKey, name);
}
void SetLogon(const std::string& name, const std::string& text) {
    SetStringValue(HKEY_USERS, kLogonDesktopKey, name, text);
}

// The snapshot is a member, so it is taken before a test body changes the logon values, and it is
// destroyed after the scratch folder.
class CommandLineMode : public testing::Test {
protected:
    RegistrySnapshot logonKey{HKEY_USERS, kLogonDesktopKey};
    ScratchFolder folder;

    // Returns the program's exit code. The program path is quoted here because it may hold blanks;
    // the arguments go through as they are, so a test quotes its own paths.
    DWORD Run(const std::string& arguments) { return RunProgram("\"" + kExe + "\" " + arguments); }
};

} // namespace

// The first parameter is the picture and the second is ignored. No a.bmp is made here, so a
// bitmap's name is written without the file being looked for or its path completed.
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

// The options are read, interpreted and written back in a plain form: tile "00" becomes "1" and
// style "1" becomes "0". An origin needs both coordinates, so with X missing the lone Y is removed
// as well.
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

// The old path is set again in each round, so the second switch cannot pass on the result of the
// first. The value is emptied, not deleted: a deleted one would read as "<absent>".
TEST_F(CommandLineMode, SwitchNInEitherCaseRemovesTheWallpaper) {
    for (const char* option : {"/N", "/n"}) {
        SetLogon("Wallpaper", "C:\\old.bmp");
        EXPECT_EQ(Run(option), 0u);
        EXPECT_EQ(Logon("Wallpaper"), "") << option;
    }
}

// The mixed-case extension must still be taken for a JPEG. The logon value gets the converted
// bitmap's path, not the picture's.
TEST_F(CommandLineMode, ConvertsAJpegAndWritesTheConvertedBitmapsPath) {
    const std::string picture = folder.File("photo.JPEG");
    std::filesystem::copy_file(TestImage("testorig.jpg"), picture);
    EXPECT_EQ(Run("\"" + picture + "\""), 0u);
    EXPECT_EQ(Logon("Wallpaper"), kConvertedBitmap);
    const auto bitmap = ReadBytes(ORVANEL_EXE_DIR "/Orvanel.bmp");
    // 54 bytes are the 14-byte file header and the 40-byte info header, the least a bitmap of this
    // kind can have. The assertion also guards the two indexed reads below.
    ASSERT_GE(bitmap.size(), 54u);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');
}

TEST_F(CommandLineMode, ABadPictureEndsInTheLastResortBoxWithExitCodeOne) {
    SetLogon("Wallpaper", "C:\\old.bmp");
    const std::string picture = folder.File("not a picture.jpg");
    WriteBytes(picture, {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
    // The answerer needs the process id, which is known once the program has started, so it is
    // made in the callback and kept here to be questioned after the program has ended.
    std::unique_ptr<DialogAnswerer> answerer;
    EXPECT_EQ(RunProgram("\"" + kExe + "\" \"" + picture + "\"",
                         [&](DWORD processId) {
                             answerer = std::make_unique<DialogAnswerer>("アプリケーション エラー",
                                                                         IDOK, processId);
                         }),
              1u);
    ASSERT_TRUE(answerer->WaitAnswered(1000));
    const std::string text = answerer->Text();
    // The text is checked in pieces around the parts that are not fixed, such as the number after
    // the module name and the one after the JPEG error sign.
    EXPECT_NE(text.find("がモジュール Orvanel.exe の "), std::string::npos) << text;
    EXPECT_NE(text.find("で発生しました。\nJPEG エラー #"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '.');
    EXPECT_TRUE(answerer->HadIcon());
    EXPECT_EQ(answerer->Owner(), nullptr);
    // The conversion failed before anything was written, so the earlier wallpaper is still in
    // place.
    EXPECT_EQ(Logon("Wallpaper"), "C:\\old.bmp");
}

namespace {

// Starts Orvanel.exe without parameters, chooses the Option menu's verb item in its window
// as a user would, and closes it again.
void ToggleTheVerbThroughTheWindow() {
    // A failed assertion in this helper leaves the helper, not the test that called it; the test's
    // own check of the verb then fails.
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(StartProgram("\"" + kExe + "\"", 0, process));
    const CloseHandleOnExit processHandle(process.hProcess);
    const CloseHandleOnExit threadHandle(process.hThread);
    HWND window = WaitForWindow("TForm1", "Orvanel", nullptr, 10000, process.dwProcessId);
    ASSERT_NE(window, nullptr);
    ChooseVerbItem(window);
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    // Waiting for the process to end makes sure its work is finished before the caller looks at
    // the registry.
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
}

} // namespace

TEST_F(CommandLineMode, TheExplorerVerbItRegistersRunsItInCommandLineMode) {
    // A file type of the test's own, deleted before and after, so that the verb is registered
    // under it and not under a type in real use.
    constexpr char kType[] = "OrvanelVerbTest.Picture";
    ::SHDeleteKeyA(HKEY_CLASSES_ROOT, kType);
    // Each extension is saved before it is pointed at the test's type; the pointers keep the
    // snapshots alive to the end of the test.
    std::vector<std::unique_ptr<RegistrySnapshot>> extensions;
    for (const char* ext : {".bmp", ".jpeg", ".jpg"}) {
        extensions.push_back(std::make_unique<RegistrySnapshot>(HKEY_CLASSES_ROOT, ext));
        SetStringValue(HKEY_CLASSES_ROOT, ext, "", kType);
    }
    ToggleTheVerbThroughTheWindow();
    // The quotes around %1 keep a path with blanks together as one parameter, which the file name
    // below puts to the test.
    ASSERT_EQ(VerbCommand(kType), "\"" + kExe + "\" \"%1\"");

    const std::string picture = folder.File("from the verb.bmp");
    // Two bytes are enough, as a file named .bmp is applied by its path and not converted.
    WriteBytes(picture, {'B', 'M'});
    SHELLEXECUTEINFOA execute = {};
    execute.cbSize = sizeof execute;
    // Without this flag the shell returns no process handle to wait for; with it, the handle is
    // the caller's to close.
    execute.fMask = SEE_MASK_NOCLOSEPROCESS;
    execute.lpVerb = "Orvanel";
    execute.lpFile = picture.c_str();
    execute.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(::ShellExecuteExA(&execute));
    ASSERT_NE(execute.hProcess, nullptr);
    const CloseHandleOnExit verbProcess(execute.hProcess);
    EXPECT_EQ(::WaitForSingleObject(execute.hProcess, 30000), WAIT_OBJECT_0);
    // Starts at a value that cannot pass for success if the exit code is not filled in.
    DWORD exitCode = 99;
    ::GetExitCodeProcess(execute.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(Logon("Wallpaper"), picture);

    ToggleTheVerbThroughTheWindow();
    EXPECT_EQ(VerbCommand(kType), "<no key>") << "the second toggle removes the verb";
    ::SHDeleteKeyA(HKEY_CLASSES_ROOT, kType);
}

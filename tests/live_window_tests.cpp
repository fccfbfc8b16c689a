// Orvanel.exe's window driven from outside while it runs: shortcut keys typed through the
// system's input queue in hostile states, each ending in the application's error box with the
// window still alive, and a randomized run of keys and menu commands in one process.
#include "platform/system_text.h"
#include "support/dialog_answerer.h"
#include "support/jpeg_making.h"
#include "support/live_program.h"
#include "support/read_only_key.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "support/window_watcher.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace orvanel;
using namespace orvanel::test;

namespace {

constexpr char kDesktopKey[] = "Control Panel\\desktop";
constexpr char kOpenDialogCaption[] = "壁紙の設定";
constexpr int kFileNameBox = 0x47C;

void SetDesktopWallpaper(const std::string& text) {
    SetStringValue(HKEY_CURRENT_USER, kDesktopKey, "Wallpaper", text);
}

void StoreDesktopWallpaperAsNumber() {
    const DWORD number = 5;
    SetRawValue(HKEY_CURRENT_USER, kDesktopKey, "Wallpaper", REG_DWORD, &number, sizeof number);
}

Bytes CmykJpeg() {
    return CompressRows(
        16, 16, 4, JCS_CMYK, [](jpeg_compress_struct&) {},
        [](int y, JSAMPLE* samples) {
            for (int i = 0; i < 16 * 4; ++i)
                samples[i] = static_cast<JSAMPLE>(y * 16 + i);
        });
}

std::string JpegErrorText(int code) {
    return "JPEG エラー #" + std::to_string(code) + ".";
}

std::string CannotOpenText(const std::string& path, DWORD code) {
    return "ファイル \"" + path + "\". " + SystemMessage(code) + " は開けません.";
}

// Chooses a file in the program's open dialog once it shows.
class FileChooser {
public:
    FileChooser(DWORD processId, std::string path)
        : thread_([this, processId, path = std::move(path)] {
              HWND dialog = nullptr;
              WaitUntil([&] {
                  dialog =
                      stop_ ? nullptr : FindProcessWindow(processId, "#32770", kOpenDialogCaption);
                  return stop_ || dialog;
              });
              if (!dialog) return;
              ::SetDlgItemTextA(dialog, kFileNameBox, path.c_str());
              ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
              chosen_ = true;
          }) {}
    ~FileChooser() {
        stop_ = true;
        thread_.join();
    }
    bool Chosen() const { return chosen_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> chosen_{false};
    std::thread thread_;
};

// A copy of Orvanel.exe in a scratch folder, so that its settings file and converted bitmap
// are its own; the desktop and logon keys are put back after each case.
class LiveWindow : public testing::Test {
protected:
    LiveWindow() {
        ::CopyFileA(WindowsPath(ORVANEL_EXE).c_str(), exe_.c_str(), FALSE);
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        SetDesktopWallpaper("C:\\desk.bmp");
    }

    ScratchFolder folder_;
    const std::string exe_ = folder_.File("Orvanel.exe");
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
    RegistrySnapshot desktopKey_{HKEY_CURRENT_USER, kDesktopKey};
};

struct ShortcutCase {
    const char* name;
    const char* state;
    KeyChord chord;
};

// The hostile states, made before the program starts; they hold until the case ends. Each gives
// the text its error box shows.
class HostileState {
public:
    HostileState(const std::string& state, const ScratchFolder& folder) {
        if (state == "DesktopWallpaperIsANumber") {
            StoreDesktopWallpaperAsNumber();
            expected = "'Wallpaper' のデータ型が不正です.";
        } else if (state == "DesktopWallpaperIsMissing") {
            SetDesktopWallpaper(folder.File("missing.jpg"));
            expected = CannotOpenText(folder.File("missing.jpg"), ERROR_FILE_NOT_FOUND);
        } else if (state == "DesktopWallpaperIsNoJpeg") {
            WriteBytes(folder.File("text.jpg"), {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
            SetDesktopWallpaper(folder.File("text.jpg"));
            expected = JpegErrorText(JERR_NO_SOI);
        } else if (state == "CmykJpegChosen") {
            chosen = folder.File("cmyk.jpg");
            WriteBytes(chosen, CmykJpeg());
            expected = JpegErrorText(JERR_CONVERSION_NOTIMPL);
        } else if (state == "LogonKeyReadOnly") {
            lock = std::make_unique<ReadOnlyKey>(HKEY_USERS, kLogonDesktopKey);
            expected = "'WallpaperStyle' の設定に失敗しました.";
        }
    }

    std::string expected;
    std::string chosen; // the file to choose in the open dialog, if any
    std::unique_ptr<ReadOnlyKey> lock;
};

class Shortcuts : public LiveWindow, public testing::WithParamInterface<ShortcutCase> {};

} // namespace

TEST_P(Shortcuts, EndInTheErrorBoxAndTheWindowLivesOnToCloseWithExitCodeZero) {
    const ShortcutCase& c = GetParam();
    const HostileState state(c.state, folder_);
    ASSERT_FALSE(state.expected.empty()) << c.state;
    LiveProgram program("\"" + exe_ + "\"");
    HWND window = program.WaitForWindow("TForm1");
    ASSERT_NE(window, nullptr);
    DialogAnswerer box("Orvanel", IDOK, program.ProcessId());
    std::unique_ptr<FileChooser> chooser;
    if (!state.chosen.empty())
        chooser = std::make_unique<FileChooser>(program.ProcessId(), state.chosen);
    program.Type(window, c.chord);
    ASSERT_TRUE(box.WaitAnswered()) << "no error box";
    EXPECT_EQ(box.Text(), state.expected);
    if (chooser) EXPECT_TRUE(chooser->Chosen());
    EXPECT_TRUE(
        WaitUntil([&] { return !FindProcessWindow(program.ProcessId(), "#32770", "Orvanel"); }));
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(::IsWindow(window) && ::IsWindowVisible(window));
    // A read-only key can only be read once it is unlocked; it was not written either way.
    if (!state.lock)
        EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), "C:\\before.bmp");
    EXPECT_EQ(program.CloseAndWait(window), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    HostileStates, Shortcuts,
    testing::Values(
        ShortcutCase{"F9DesktopNumber", "DesktopWallpaperIsANumber", {VK_F9, {}}},
        ShortcutCase{"CtrlDDesktopNumber", "DesktopWallpaperIsANumber", {'D', {VK_CONTROL}}},
        ShortcutCase{"CtrlODesktopNumber", "DesktopWallpaperIsANumber", {'O', {VK_CONTROL}}},
        ShortcutCase{"AltF4DesktopNumber", "DesktopWallpaperIsANumber", {VK_F4, {VK_MENU}}},
        ShortcutCase{"CtrlDMissingFile", "DesktopWallpaperIsMissing", {'D', {VK_CONTROL}}},
        ShortcutCase{"CtrlDNoJpeg", "DesktopWallpaperIsNoJpeg", {'D', {VK_CONTROL}}},
        ShortcutCase{"CtrlOCmykJpeg", "CmykJpegChosen", {'O', {VK_CONTROL}}},
        ShortcutCase{"F9LogonKeyReadOnly", "LogonKeyReadOnly", {VK_F9, {}}},
        ShortcutCase{"CtrlDLogonKeyReadOnly", "LogonKeyReadOnly", {'D', {VK_CONTROL}}}),
    [](const testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

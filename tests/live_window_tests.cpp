// Orvanel.exe's window driven from outside while it runs: shortcut keys typed through the
// system's input queue in hostile states, each ending in the application's error box with the
// window still alive, and a randomized run of keys and menu commands in one process.
#include "platform/system_text.h"
#include "support/dialog_answerer.h"
#include "support/jpeg_making.h"
#include "support/live_program.h"
#include "support/process_counts.h"
#include "support/read_only_key.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "support/window_watcher.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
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
                      stop_ ? nullptr
                            : FindTopLevelWindow("#32770", kOpenDialogCaption, nullptr, processId);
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
        } else if (state == "UnknownColoursJpegChosen") {
            chosen = folder.File("unknown.jpg");
            WriteBytes(chosen, TwoComponentJpeg());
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
    HWND window = program.WaitForWindow("TForm1", "Orvanel");
    ASSERT_NE(window, nullptr);
    DialogAnswerer box("Orvanel", IDOK, program.ProcessId());
    std::unique_ptr<FileChooser> chooser;
    if (!state.chosen.empty())
        chooser = std::make_unique<FileChooser>(program.ProcessId(), state.chosen);
    program.Type(window, c.chord);
    ASSERT_TRUE(box.WaitAnswered()) << "no error box";
    EXPECT_EQ(box.Text(), state.expected);
    if (chooser) {
        EXPECT_TRUE(chooser->Chosen());
    }
    EXPECT_TRUE(WaitUntil(
        [&] { return !FindTopLevelWindow("#32770", "Orvanel", nullptr, program.ProcessId()); }));
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(::IsWindow(window) && ::IsWindowVisible(window));
    // A read-only key can only be read once it is unlocked; it was not written either way.
    if (!state.lock) {
        EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), "C:\\before.bmp");
    }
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
        ShortcutCase{"CtrlOUnknownColoursJpeg", "UnknownColoursJpegChosen", {'O', {VK_CONTROL}}},
        ShortcutCase{"F9LogonKeyReadOnly", "LogonKeyReadOnly", {VK_F9, {}}},
        ShortcutCase{"CtrlDLogonKeyReadOnly", "LogonKeyReadOnly", {'D', {VK_CONTROL}}}),
    [](const testing::TestParamInfo<ShortcutCase>& test) { return std::string(test.param.name); });

namespace {

// Answers every box and dialog the program shows, until it is stopped: error boxes with OK, the
// open dialog by cancelling (each file chosen there keeps a few handles of Wine's dialog open
// for good; choosing is covered by the shortcut cases), the version dialog by closing it.
class EveryBoxAnswered {
public:
    explicit EveryBoxAnswered(DWORD processId)
        : thread_([this, processId] {
              while (!stop_) {
                  if (HWND box = FindTopLevelWindow("#32770", "Orvanel", nullptr, processId)) {
                      Answer(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), errorBoxes);
                  } else if (HWND dialog = FindTopLevelWindow("#32770", kOpenDialogCaption, nullptr,
                                                              processId)) {
                      Answer(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), openDialogs);
                  } else if (HWND about = FindTopLevelWindow("TAboutBox", "ﾊﾞｰｼﾞｮﾝ情報", nullptr,
                                                             processId)) {
                      Answer(about, WM_CLOSE, 0, aboutBoxes);
                  } else {
                      ::Sleep(5);
                  }
              }
          }) {}
    ~EveryBoxAnswered() {
        stop_ = true;
        thread_.join();
    }

    std::atomic<int> errorBoxes{0};
    std::atomic<int> openDialogs{0};
    std::atomic<int> aboutBoxes{0};

private:
    static void Answer(HWND window, UINT message, WPARAM wParam, std::atomic<int>& count) {
        ::PostMessageA(window, message, wParam, 0);
        ++count;
        WaitUntil([&] { return !::IsWindow(window); }, 5000);
    }

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The program is idle with nothing of it open but its main window.
bool Settled(const LiveProgram& program, HWND window) {
    return WaitUntil(
        [&] {
            for (const char* caption : {"Orvanel", kOpenDialogCaption}) {
                if (FindTopLevelWindow("#32770", caption, nullptr, program.ProcessId()))
                    return false;
            }
            if (FindTopLevelWindow("TAboutBox", "ﾊﾞｰｼﾞｮﾝ情報", nullptr, program.ProcessId()))
                return false;
            DWORD_PTR result = 0;
            return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result) !=
                       0 &&
                   ::WaitForInputIdle(program.Process(), 2000) == 0;
        },
        20000);
}

} // namespace

TEST_F(LiveWindow, ThousandsOfRandomKeysAndMenuCommandsInHostileStatesNeverEndTheProgram) {
    WriteBytes(folder_.File("text.jpg"), {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
    // Keys and menu commands typed at the window: shortcuts with and without extra modifiers,
    // the menus opened by their letters and an item chosen in them, labels' accelerators and
    // the dialog keys. F1 and the home page would start other programs; Exit only closes.
    const std::vector<std::vector<KeyChord>> events = {
        {{VK_F9, {}}},
        {{'D', {VK_CONTROL}}},
        {{'O', {VK_CONTROL}}},
        {{VK_F9, {VK_SHIFT}}},
        {{'O', {VK_CONTROL, VK_SHIFT}}},
        {{'D', {VK_CONTROL, VK_MENU}}},
        {{'W', {VK_MENU}}, {'N', {}}},
        {{'W', {VK_MENU}}, {'D', {}}},
        {{'W', {VK_MENU}}, {'O', {}}},
        {{'W', {VK_MENU}}, {VK_ESCAPE, {}}},
        {{'O', {VK_MENU}}, {'S', {}}},
        {{'O', {VK_MENU}}, {VK_ESCAPE, {}}},
        {{'H', {VK_MENU}}, {'A', {}}},
        {{'P', {VK_MENU}}},
        {{'E', {VK_MENU}}},
        {{'L', {VK_MENU}}},
        {{'S', {VK_MENU}}},
        {{VK_TAB, {}}},
        {{VK_TAB, {VK_SHIFT}}},
        {{VK_SPACE, {}}},
        {{VK_RIGHT, {}}},
        {{'7', {}}},
        {{VK_BACK, {}}},
        {{VK_RETURN, {}}},
        {{VK_ESCAPE, {}}},
    };
    // The desktop wallpaper in turn: a number, a missing JPEG, a JPEG that is not one, a
    // picture, none; and the logon key now and then without write rights.
    const std::vector<std::function<void()>> states = {
        [] { StoreDesktopWallpaperAsNumber(); },
        [&] { SetDesktopWallpaper(folder_.File("missing.jpg")); },
        [&] { SetDesktopWallpaper(folder_.File("text.jpg")); },
        [] { SetDesktopWallpaper("C:\\desk.bmp"); },
        [] { SetDesktopWallpaper(""); },
    };
    constexpr int kEvents = 3000;
    constexpr int kEventsPerState = 60;
    constexpr int kWarmUp = 300;
    constexpr long kCacheSlack = 8;

    LiveProgram program("\"" + exe_ + "\"");
    HWND window = program.WaitForWindow("TForm1", "Orvanel");
    ASSERT_NE(window, nullptr);
    EveryBoxAnswered answerer(program.ProcessId());
    std::mt19937 random(20261220);
    std::unique_ptr<ReadOnlyKey> lockedLogonKey;
    long handlesAfterWarmUp = -1, gdiAfterWarmUp = -1;
    int typed = 0;
    for (int event = 0; event < kEvents && program.Running(); ++event) {
        if (event % kEventsPerState == 0) {
            states[random() % states.size()]();
            lockedLogonKey.reset();
            if (random() % 4 == 0)
                lockedLogonKey = std::make_unique<ReadOnlyKey>(HKEY_USERS, kLogonDesktopKey);
        }
        for (const KeyChord& chord : events[random() % events.size()]) {
            program.Type(window, chord);
            ++typed;
            program.WaitForInputTaken(window);
        }
        if (event == kWarmUp) {
            ASSERT_TRUE(Settled(program, window));
            handlesAfterWarmUp = KernelHandlesOf(program.ProcessId());
            gdiAfterWarmUp = GdiObjectsOf(program.Process());
        }
    }
    lockedLogonKey.reset();
    ASSERT_TRUE(program.Running()) << "ended abnormally after " << typed << " keys";
    ASSERT_TRUE(Settled(program, window)) << "a box or dialog was left unanswered";
    const long handlesAtEnd = KernelHandlesOf(program.ProcessId());
    const long gdiAtEnd = GdiObjectsOf(program.Process());
    std::printf("%d events (%d keys): %d error boxes, %d open dialogs, %d version dialogs; "
                "handles %ld -> %ld, GDI objects %ld -> %ld\n",
                kEvents, typed, answerer.errorBoxes.load(), answerer.openDialogs.load(),
                answerer.aboutBoxes.load(), handlesAfterWarmUp, handlesAtEnd, gdiAfterWarmUp,
                gdiAtEnd);
    EXPECT_GT(answerer.errorBoxes, 0);
    EXPECT_GT(answerer.openDialogs, 0);
    ASSERT_GT(handlesAfterWarmUp, 0);
    ASSERT_GT(gdiAfterWarmUp, 0);
    // The system's caches move a few objects up and down; a leak of one handle or GDI object in
    // every hundred events would add dozens.
    EXPECT_LE(handlesAtEnd, handlesAfterWarmUp + kCacheSlack);
    EXPECT_LE(gdiAtEnd, gdiAfterWarmUp + kCacheSlack);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(program.CloseAndWait(window), 0u);
}

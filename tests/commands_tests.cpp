// The main window's commands, driven as the system drives them: menu commands, menus opening,
// shortcut keys, dropped files, help and the home page; the registry checked after each.
#include "forms/application.h"
#include "logon_screen/logon_screen_kind.h"
#include "platform/ansi_path.h"
#include "platform/file_texts.h"
#include "platform/handles.h"
#include "platform/system_folders.h"
#include "platform/system_function.h"
#include "platform/system_text.h"
#include "platform/windows_version.h"
#include "shell/shell_verb.h"
#include "support/dialog_answerer.h"
#include "support/import_hook.h"
#include "support/message_queue.h"
#include "support/registry_snapshot.h"
#include "support/settings_path.h"
#include "support/test_files.h"
#include "support/window_watcher.h"
#include "ui/form1.h"

#include <gtest/gtest.h>

#include <htmlhelp.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Runs a real TForm1 and feeds it the window messages a user or another program would cause, then
// looks at what came out. Results are read from the logon and desktop registry keys, from the text
// of message boxes, and from globals filled by functions hooked in place of the system's help,
// beep and shell calls. A message sent to the window returns only when its command is finished,
// modal boxes included, so whatever answers a box has to be created before the message is sent.
constexpr char kDesktopKey[] = "Control Panel\\desktop";

// One WinHelpW call as the hook saw it. The window and the file name are left out because the
// tests judge only the command and its data.
struct HelpCall {
    UINT command;
    ULONG_PTR data;
};
// Global because the hooked functions are plain callbacks with no object to write to. The
// fixture's constructor empties it, so the counts belong to the running test.
std::vector<HelpCall> helpCalls;
// The file is kept here, unlike in HelpCall, because the tests check which help file was asked
// for.
struct HtmlHelpCall {
    std::string file;
    UINT command;
    DWORD_PTR data;
};
std::vector<HtmlHelpCall> htmlHelpCalls;
// The files HtmlHelpW was looked up in, and the hhctrl.ocx paths asked to be loaded.
std::vector<std::string> htmlHelpModules, viewerLoads;
int beeps = 0;
std::string shellVerb, shellFile;
int shellShow = 0;

// Returns TRUE, so the caller sees a help request that worked, though no viewer starts.
BOOL WINAPI RecordHelp(HWND, LPCWSTR, UINT command, ULONG_PTR data) {
    helpCalls.push_back({command, data});
    return TRUE;
}
// A null file, which HH_CLOSE_ALL allows, is recorded as empty text. The null result means that no
// help window was made.
HWND WINAPI RecordHtmlHelp(HWND, LPCWSTR file, UINT command, DWORD_PTR data) {
    htmlHelpCalls.push_back({file ? ToAnsiLossy(file) : "", command, data});
    return nullptr;
}
// The real functions, as kernel32 exports them (the executable's own import slots are hooked).
const auto realGetProcAddress =
    SystemFunction<decltype(::GetProcAddress)>("kernel32.dll", "GetProcAddress");
const auto realLoadLibraryA =
    SystemFunction<decltype(::LoadLibraryA)>("kernel32.dll", "LoadLibraryA");
// HtmlHelpW is looked up at run time, so it has no import slot to hook; the lookup is hooked
// instead and hands out RecordHtmlHelp. Lookups of other names go on to the real function.
FARPROC WINAPI FindRecordingHtmlHelp(HMODULE module, LPCSTR name) {
    // A name with a zero high word is an ordinal, not a pointer, and strcmp would read it as an
    // address.
    if (HIWORD(name) == 0 || std::strcmp(name, "HtmlHelpW") != 0)
        return realGetProcAddress(module, name);
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(module, path, MAX_PATH);
    htmlHelpModules.push_back(path);
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordHtmlHelp));
}
// Notes only names containing "hhctrl", in any letter case. The load itself still happens, so the
// module handle that later reaches FindRecordingHtmlHelp is real and its path can be read.
HMODULE WINAPI RecordViewerLoad(LPCSTR name) {
    if (name && StrStrIA(name, "hhctrl")) viewerLoads.push_back(name);
    return realLoadLibraryA(name);
}
std::string SystemFile(const std::string& name) {
    char folder[MAX_PATH] = {};
    ::GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}
// Taken from the DLL's exports rather than called by name: once the import slot is hooked, a call
// by name would lead CountDragFinish back into itself.
const auto realDragFinish =
    SystemFunction<decltype(::DragFinish)>(::LoadLibraryA("shell32.dll"), "DragFinish");
int dragFinishes = 0;
// Passes the drop on after counting it, so its memory is still freed.
void WINAPI CountDragFinish(HDROP drop) {
    ++dragFinishes;
    realDragFinish(drop);
}
BOOL WINAPI CountBeep(UINT) {
    ++beeps;
    return TRUE;
}
// ShellExecuteA reports failure as a value of 32 or less. A test sets the value it wants before
// choosing the menu item.
INT_PTR shellFailure = 0;
// The shell fails to open the page with shellFailure.
HINSTANCE WINAPI FailToOpen(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT show) {
    // Copied into strings because the caller's pointers need not outlive the call.
    shellVerb = verb;
    shellFile = file;
    shellShow = show;
    return reinterpret_cast<HINSTANCE>(shellFailure);
}

std::string Logon(const std::string& name) {
    return StringValue(HKEY_USERS, kLogonDesktopKey, name);
}
// Reads the value in UTF-16, for paths that would lose characters on the way through the ANSI code
// page.
std::wstring WideLogon(const std::string& name) {
    return WideStringValue(HKEY_USERS, kLogonDesktopKey, name);
}

// A WinHelp file beside the test executable for as long as it lives.
class WinHelpFile {
public:
    // The tests need only a file of this name to exist; the hooked WinHelpW never opens it.
    WinHelpFile() { WriteBytes(CompanionPath(".hlp"), {'?', '_'}); }
    ~WinHelpFile() { std::remove(CompanionPath(".hlp").c_str()); }
    // A copy's destructor would delete the file while the first object still stands for it.
    WinHelpFile(const WinHelpFile&) = delete;
    WinHelpFile& operator=(const WinHelpFile&) = delete;
};

// An HDROP holding the given paths, as the shell hands it over.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    // Each path ends in a null and one more null ends the list: "a" and "b" become a, 0, b, 0, 0.
    // With no paths, only the closing null is left.
    std::string names;
    for (const auto& path : paths)
        names += path + '\0';
    names += '\0';
    // The block belongs to whoever handles WM_DROPFILES, who frees it with DragFinish. A drop can
    // therefore be sent only once, and the tests make a new one for each message.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    // An offset in bytes from the start of the structure, not a pointer: the names follow directly
    // after it.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// The same, with the paths in UTF-16, as the shell hands over names of any script.
HDROP MakeWideDrop(const std::vector<std::wstring>& paths) {
    std::wstring names;
    for (const auto& path : paths)
        names += path + L'\0';
    names += L'\0';
    // Allocation and copy both count bytes: one path L"ab" gives four characters with its two
    // nulls, so 8 bytes.
    const std::size_t bytes = names.size() * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), bytes);
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

std::wstring Widened(const std::string& ansi) {
    // Starts with one UTF-16 unit per byte and is then cut to the number written. A double-byte
    // character takes two bytes but gives one unit, and empty text converts to nothing and stays
    // empty.
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0],
                              static_cast<int>(wide.size()))));
    return wide;
}

void SetWideString(HKEY root, const wchar_t* path, const wchar_t* name, const std::wstring& text) {
    HKEY opened = nullptr;
    // A failed ASSERT leaves only this function, which has to return void for it to compile.
    ASSERT_EQ(::RegOpenKeyExW(root, path, 0, KEY_SET_VALUE, &opened), ERROR_SUCCESS);
    const RegCloseKeyOnExit key(opened);
    ::RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// The home page the window of these tests opens.
constexpr char kHomePage[] = "https://orvanel.example/";

// Order matters here. The registry snapshots and import hooks are members, so they are in place
// before the constructor body changes a value or creates the window. The destructor body destroys
// the window first, and only then are the hooks and snapshots destroyed, so whatever the window
// calls while closing still reaches the recorders.
class Commands : public testing::Test {
protected:
    explicit Commands(const std::string& homePage = kHomePage) {
        // Settings left by an earlier run would otherwise decide how the new window starts.
        std::remove(SettingsPath().c_str());
        Application::Instance().SetTitle("Orvanel");
        helpCalls.clear();
        htmlHelpCalls.clear();
        htmlHelpModules.clear();
        viewerLoads.clear();
        beeps = 0;
        // A known path to start from, so that a test can tell an untouched value from a removed or
        // replaced one.
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"Orvanel.exe"},
                                         std::vector<std::wstring>{}, homePage);
        form_->Create();
        Application::Instance().SetMainForm(*form_);
        window_ = form_->Handle();
        ::ShowWindow(window_, SW_SHOW);
    }
    ~Commands() override {
        // The window writes its settings when it closes, so it has to go before the file is
        // deleted.
        form_.reset();
        std::remove(SettingsPath().c_str());
    }

    // Menus and items are named by position, counted from 0, and separators count as items.
    HMENU Menu(int index) const { return ::GetSubMenu(::GetMenu(window_), index); }
    UINT ItemId(int menu, int item) const { return ::GetMenuItemID(Menu(menu), item); }
    // Sends the command straight to the window. Windows does not stop it for a greyed item, and no
    // menu opens first, so check marks and greying stay as the last Open left them.
    void Choose(int menu, int item) {
        ::SendMessageA(window_, WM_COMMAND, MAKEWPARAM(ItemId(menu, item), 0), 0);
    }
    // Only tells the window that the menu is about to open; nothing appears on the screen. This is
    // the moment at which it brings the items' state up to date.
    void Open(int menu) {
        ::SendMessageA(window_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Menu(menu)),
                       MAKELPARAM(menu, FALSE));
    }
    // The position has to exist: for a missing item GetMenuState returns all bits set, which reads
    // as disabled here and as checked in ItemChecked.
    bool ItemEnabled(int menu, int item) const {
        return (::GetMenuState(Menu(menu), item, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    bool ItemChecked(int menu, int item) const {
        return (::GetMenuState(Menu(menu), item, MF_BYPOSITION) & MF_CHECKED) != 0;
    }
    // A key pressed while the window has the focus, with Ctrl (and Shift) held or not.
    bool PressKey(UINT key, bool ctrl = false, bool alt = false, bool shift = false) {
        // A posted key message does not say whether Ctrl or Shift is down; that is read from the
        // thread's key table, which is therefore set before the message is handled.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // The high bit, 0x80, marks a key as held. Writing 0 otherwise releases a key that the
        // machine's real state had down.
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        // Bit 29 of a key message says that Alt is held, and the low 1 is the repeat count, so
        // Alt+F4 arrives with 0x20000001. The message is posted, not sent, so that it passes
        // through the message loop as a real key does.
        const LPARAM altBit = alt ? (1 << 29) : 0;
        ::PostMessageA(window_, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | altBit);
        // False when the loop met a quit request, as after Alt+F4 closes the window.
        const bool goesOn = ProcessMessages();
        // Both keys are let go again, or the next PressKey in the thread would start from a table
        // that still holds them.
        keys[VK_CONTROL] = 0;
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        return goesOn;
    }
    void SetDesktopWallpaper(const std::string& text) {
        SetStringValue(HKEY_CURRENT_USER, kDesktopKey, "Wallpaper", text);
    }

    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
    RegistrySnapshot desktopKey_{HKEY_CURRENT_USER, kDesktopKey};
    // F1 in a menu, for the item at this position.
    void AskHelpInMenu(int menu, int item) {
        // Names the item by its command and its menu. The context id stays 0, so the window has to
        // find the help context from the item itself.
        HELPINFO help = {
            sizeof help, HELPINFO_MENUITEM, static_cast<int>(ItemId(menu, item)), Menu(menu), 0,
            {}};
        ::SendMessageA(window_, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    }

    ImportHook helpHook_{"user32.dll", "WinHelpW", reinterpret_cast<void*>(&RecordHelp)};
    ImportHook htmlHelpHook_{"kernel32.dll", "GetProcAddress",
                             reinterpret_cast<void*>(&FindRecordingHtmlHelp)};
    ImportHook viewerLoadHook_{"kernel32.dll", "LoadLibraryA",
                               reinterpret_cast<void*>(&RecordViewerLoad)};
    ImportHook beepHook_{"user32.dll", "MessageBeep", reinterpret_cast<void*>(&CountBeep)};
    std::unique_ptr<TForm1> form_;
    HWND window_ = nullptr;
};

} // namespace

TEST_F(Commands, NoneRemovesTheWallpaperFromItsMenuAndByF9) {
    Choose(0, 2);
    EXPECT_EQ(Logon("Wallpaper"), "");
    // A new value, so that the check after F9 cannot pass on the removal already done from the
    // menu.
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\again.bmp");
    PressKey(VK_F9);
    EXPECT_EQ(Logon("Wallpaper"), "");
}

TEST_F(Commands, OpeningTheFileMenuEnablesSameWallOnlyForADesktopWallpaper) {
    SetDesktopWallpaper("");
    Open(0);
    EXPECT_FALSE(ItemEnabled(0, 1));
    SetDesktopWallpaper("C:\\desk.bmp");
    Open(0);
    EXPECT_TRUE(ItemEnabled(0, 1));
    Choose(0, 1);
    EXPECT_EQ(Logon("Wallpaper"), "C:\\desk.bmp");
}

// Opening the menu leaves the item enabled, then the wallpaper is emptied behind its back. Ctrl+D
// has to read the desktop value afresh instead of going by the item's old state, in both
// directions.
TEST_F(Commands, CtrlDWithAnEmptyDesktopWallpaperDoesNothingEvenAfterTheMenuWasOpen) {
    SetDesktopWallpaper("C:\\desk.bmp");
    Open(0);
    ASSERT_TRUE(ItemEnabled(0, 1));
    SetDesktopWallpaper("");
    PressKey('D', true);
    EXPECT_EQ(Logon("Wallpaper"), "C:\\before.bmp");
    SetDesktopWallpaper("C:\\desk.bmp");
    PressKey('D', true);
    EXPECT_EQ(Logon("Wallpaper"), "C:\\desk.bmp");
}

TEST_F(Commands, ADesktopWallpaperOfAnotherTypeIsTheRegistryTypeError) {
    const DWORD number = 5;
    SetRawValue(HKEY_CURRENT_USER, kDesktopKey, "Wallpaper", REG_DWORD, &number, sizeof number);
    // Created before Open, which does not return until the error box has been closed.
    DialogAnswerer answerer("Orvanel");
    Open(0);
    ASSERT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(answerer.Text(), "'Wallpaper' のデータ型が不正です.");
}

TEST_F(Commands, AShortcutWithAnExtraShiftIsNoShortcut) {
    // Gives Ctrl+Shift+D something to apply, so an unchanged logon value shows that the key was
    // ignored.
    SetDesktopWallpaper("C:\\desk.bmp");
    PressKey(VK_F9, false, false, true);
    EXPECT_EQ(Logon("Wallpaper"), "C:\\before.bmp");
    PressKey('D', true, false, true);
    EXPECT_EQ(Logon("Wallpaper"), "C:\\before.bmp");
    DialogAnswerer openDialog("壁紙の設定", IDCANCEL);
    PressKey('O', true, false, true);
    // When the test passes, no dialog comes and the wait runs to its end, hence the limit given
    // here.
    EXPECT_FALSE(openDialog.WaitAnswered(500)) << "Ctrl+Shift+O opened the dialog";
    // Plain F9 still works, so the earlier keys were ignored for their Shift and not because they
    // failed to reach the window.
    PressKey(VK_F9);
    EXPECT_EQ(Logon("Wallpaper"), "");
}

TEST_F(Commands, ADroppedPathLongerThan260BytesIsAppliedWhole) {
    // 3 + 300 + 4 = 307 bytes, more than a MAX_PATH buffer of 260 can hold.
    const std::string path = "C:\\" + std::string(300, 'a') + ".bmp";
    ::SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({path})), 0);
    EXPECT_EQ(Logon("Wallpaper"), path);
}

// Names the ANSI code page cannot represent ("café" on 932, "한국" on 932 and 1252), dropped,
// chosen in the open dialog and as the desktop wallpaper, are written exactly as they are, with
// no short name: a file on a volume without short names, and a file that does not exist.
TEST_F(Commands, APathTheCodePageCannotRepresentIsWrittenExactly) {
    ScratchFolder folder;
    const std::wstring wideFolder = Widened(folder.Path());
    for (const std::wstring name : {L"caf\u00e9.bmp", L"\ud55c\uad6d.bmp"}) {
        const std::wstring path = wideFolder + L"\\" + name;
        // An empty file is enough, because a .bmp path is written without its picture being read.
        const CloseHandleOnExit file(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);

        // Put back before each of the three ways in, so that each has to write the path itself.
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        ::SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeWideDrop({path})), 0);
        EXPECT_EQ(WideLogon("Wallpaper"), path);

        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        {
            // Types the path into the dialog's control 0x47C and presses OK. The OK is posted so
            // that this callback can return before the dialog starts to close.
            WindowWatcher chooser("#32770", "壁紙の設定", [&](HWND dialog) {
                ::SetDlgItemTextW(dialog, 0x47C, path.c_str());
                ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            });
            Choose(0, 0);
            EXPECT_TRUE(chooser.Done());
        }
        EXPECT_EQ(WideLogon("Wallpaper"), path);

        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        // Written in UTF-16 directly, since SetDesktopWallpaper takes ANSI text and could not
        // carry this name.
        SetWideString(HKEY_CURRENT_USER, L"Control Panel\\desktop", L"Wallpaper", path);
        PressKey('D', true);
        EXPECT_EQ(WideLogon("Wallpaper"), path);
    }
    // Like any bitmap's path, one that names no file is written as it is.
    const std::wstring missing = wideFolder + L"\\\ud55c\uad6d-missing.bmp";
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
    ::SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeWideDrop({missing})), 0);
    EXPECT_EQ(WideLogon("Wallpaper"), missing);
}

// A drop that holds no file, as another program may post one, posted from another thread and
// taken through the message loop: it neither applies nor removes anything, and is released.
TEST_F(Commands, ADropWithoutAFileChangesNothingAndIsReleased) {
    ImportHook dragFinishHook("shell32.dll", "DragFinish",
                              reinterpret_cast<void*>(&CountDragFinish));
    const auto before = AllValues(HKEY_USERS, kLogonDesktopKey);
    ASSERT_TRUE(before);
    struct Case {
        const char* label;
        // A function rather than a finished drop, because each round needs a fresh one: the window
        // frees what it receives.
        HDROP (*make)();
    };
    for (const Case& c : {Case{"ANSI names", [] { return MakeDrop({}); }},
                          Case{"UTF-16 names", [] { return MakeWideDrop({}); }}}) {
        SCOPED_TRACE(c.label);
        dragFinishes = 0;
        const HDROP drop = c.make();
        // Windows counts no file in an empty list, Wine one empty name.
        ASSERT_EQ(::DragQueryFileW(drop, 0, nullptr, 0), 0u);
        // Joined at once, so the message is already in the window's queue when ProcessMessages
        // runs.
        std::thread([&] {
            ::PostMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        }).join();
        EXPECT_TRUE(ProcessMessages());
        // Exactly one: none would leak the block, and two would free it twice.
        EXPECT_EQ(dragFinishes, 1);
        EXPECT_EQ(AllValues(HKEY_USERS, kLogonDesktopKey), before);
    }
}

// Any program on the desktop may post a drop to the elevated window: a share (opened with the
// administrator's credentials), a device or a pipe is refused with the file-open text, whatever
// its extension, and nothing is written.
TEST_F(Commands, ADroppedShareDeviceOrPipeIsRefusedWithTheOpenTextAndNothingIsWritten) {
    // A path to a share gives ERROR_NETWORK_ACCESS_DENIED with either kind of slash. Devices and
    // pipes give ERROR_INVALID_NAME, also when the pipe is reached through a host name or the
    // device name has a folder and an extension.
    const struct {
        const char* path;
        DWORD reason;
    } cases[] = {
        {"\\\\localhost\\share\\photo.jpg", ERROR_NETWORK_ACCESS_DENIED},
        {"//host/share/photo.bmp", ERROR_NETWORK_ACCESS_DENIED},
        {"\\\\.\\pipe\\photo.bmp", ERROR_INVALID_NAME},
        {"\\\\localhost\\pipe\\photo.jpg", ERROR_INVALID_NAME},
        {"C:\\pics\\COM1.bmp", ERROR_INVALID_NAME},
        {"NUL", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        DialogAnswerer box("Orvanel");
        ::SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({c.path})), 0);
        ASSERT_TRUE(box.WaitAnswered());
        EXPECT_EQ(box.Text(), CannotOpenText(ToWide(c.path), c.reason) + ".");
        EXPECT_EQ(Logon("Wallpaper"), "C:\\before.bmp");
    }
}

// An apply in the window that fails after the classic values are written (the newer logon
// screen's step: a file where Orvanel's folder belongs) shows the error and puts them back.
TEST_F(Commands, AnApplyThatFailsAfterTheClassicValuesShowsTheErrorAndPutsThemBack) {
    if (LogonScreenKindFor(RunningWindowsVersion()) == LogonScreenKind::ClassicOnly)
        GTEST_SKIP() << "no logon screen step on this Windows";
    const std::string ownFolder = CommonAppDataFolder() + "\\Orvanel";
    // The test puts a file at this path and deletes it afterwards, so it must not start where
    // something already exists.
    ASSERT_EQ(::GetFileAttributesA(ownFolder.c_str()), INVALID_FILE_ATTRIBUTES);
    ScratchFolder folder;
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    // With a file of this name in the way, the folder cannot be created, which makes the later
    // step fail.
    WriteBytes(ownFolder, {'x'});
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
    const auto before = AllValues(HKEY_USERS, kLogonDesktopKey);
    DialogAnswerer box("Orvanel");
    ::SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({photo})), 0);
    // Kept in a variable instead of asserted here, so that the blocking file is deleted even when
    // no box appeared.
    const bool answered = box.WaitAnswered();
    ::DeleteFileA(ownFolder.c_str());
    ASSERT_TRUE(answered);
    EXPECT_NE(box.Text().find("フォルダー \"" + ownFolder + "\" は"), std::string::npos)
        << box.Text();
    EXPECT_EQ(AllValues(HKEY_USERS, kLogonDesktopKey), before);
}

TEST_F(Commands, DroppingThreeFilesAppliesTheFirstOnly) {
    ::SendMessageA(window_, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(MakeDrop({"C:\\a.bmp", "C:\\b.bmp", "C:\\c.bmp"})), 0);
    EXPECT_EQ(Logon("Wallpaper"), "C:\\a.bmp");
}

TEST_F(Commands, LeftTopCopiesTheWindowsOuterPositionWithItsSign) {
    ::SetWindowPos(window_, nullptr, -4, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SendMessageA(FindDescendant(window_, "Button", "指定する(&P)"), BM_CLICK, 0, 0);
    ::SendMessageA(FindDescendant(window_, "Button", "左上の位置"), BM_CLICK, 0, 0);
    // The minus sign has to survive: read as an unsigned 16-bit number, -4 would show as 65532.
    EXPECT_NE(FindDescendant(window_, "Edit", "-4"), nullptr);
    EXPECT_NE(FindDescendant(window_, "Edit", "10"), nullptr);
}

TEST_F(Commands, StatusBarTogglesWhileItsCheckMarkWaitsForTheMenu) {
    HWND statusBar = ::FindWindowExA(window_, nullptr, "msctls_statusbar32", nullptr);
    Open(1);
    EXPECT_TRUE(ItemChecked(1, 0));
    Choose(1, 0);
    EXPECT_FALSE(::IsWindowVisible(statusBar));
    // Still checked although the bar is hidden, because the mark is refreshed only when the menu
    // opens.
    EXPECT_TRUE(ItemChecked(1, 0));
    Open(1);
    EXPECT_FALSE(ItemChecked(1, 0));
    Choose(1, 0);
    EXPECT_TRUE(::IsWindowVisible(statusBar));
}

// Menu items and the help context F1 asks for while each is highlighted.
const struct {
    // Menu and item are positions counted from 0. In these rows the context depends on the menu
    // alone: menu 0 gives 6, menu 1 gives 7 and menu 2 gives 8.
    int menu, item, context;
} kMenuHelpCases[] = {{0, 0, 6}, {0, 1, 6}, {0, 4, 6}, {1, 1, 7}, {2, 2, 8}};

TEST_F(Commands, WithAWinHelpFileHelpOpensTheFinderAndF1InAMenuAsksForTheItemsContext) {
    // Has to exist before F1 is pressed, since its presence is what sends help to WinHelp instead
    // of HTML Help.
    WinHelpFile winHelpFile;
    PressKey(VK_F1);
    ASSERT_EQ(helpCalls.size(), 1u);
    EXPECT_EQ(helpCalls[0].command, static_cast<UINT>(HELP_FINDER));
    for (const auto& c : kMenuHelpCases) {
        helpCalls.clear();
        AskHelpInMenu(c.menu, c.item);
        ASSERT_EQ(helpCalls.size(), 1u);
        EXPECT_EQ(helpCalls[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(helpCalls[0].data, static_cast<ULONG_PTR>(c.context)) << c.menu << "," << c.item;
    }
    EXPECT_TRUE(htmlHelpCalls.empty());
    EXPECT_TRUE(viewerLoads.empty());
}

TEST_F(Commands, WithoutAWinHelpFileHelpOpensTheHtmlHelpFileThroughTheSystemsViewer) {
    const std::string htmlHelpFile = CompanionPath(".chm");
    PressKey(VK_F1);
    ASSERT_EQ(htmlHelpCalls.size(), 1u);
    EXPECT_EQ(htmlHelpCalls[0].file, htmlHelpFile);
    EXPECT_EQ(htmlHelpCalls[0].command, static_cast<UINT>(HH_DISPLAY_TOC));
    for (const auto& c : kMenuHelpCases) {
        htmlHelpCalls.clear();
        AskHelpInMenu(c.menu, c.item);
        ASSERT_EQ(htmlHelpCalls.size(), 1u);
        EXPECT_EQ(htmlHelpCalls[0].file, htmlHelpFile);
        EXPECT_EQ(htmlHelpCalls[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
        EXPECT_EQ(htmlHelpCalls[0].data, static_cast<DWORD_PTR>(c.context))
            << c.menu << "," << c.item;
    }
    EXPECT_TRUE(helpCalls.empty());
    // The viewer is loaded once, by its full path in the system folder.
    EXPECT_EQ(viewerLoads, std::vector<std::string>{SystemFile("hhctrl.ocx")});
    // Without this, the loop below would pass on an empty list.
    ASSERT_FALSE(htmlHelpModules.empty());
    for (const std::string& module : htmlHelpModules)
        EXPECT_EQ(lstrcmpiA(module.c_str(), SystemFile("hhctrl.ocx").c_str()), 0) << module;

    // Emptied so that the single call expected next is the one made by closing the window, which
    // shuts the help windows opened above.
    htmlHelpCalls.clear();
    ::SendMessageA(window_, WM_CLOSE, 0, 0);
    ASSERT_EQ(htmlHelpCalls.size(), 1u);
    EXPECT_EQ(htmlHelpCalls[0].command, static_cast<UINT>(HH_CLOSE_ALL));
    EXPECT_TRUE(helpCalls.empty());
}

// The shell's own failure numbers stand for other system errors than their values.
TEST_F(Commands, AHomePageTheShellCannotOpenBeepsAndShowsTheSystemsReason) {
    EXPECT_TRUE(ItemEnabled(2, 1));
    ImportHook shellHook("shell32.dll", "ShellExecuteA", reinterpret_cast<void*>(&FailToOpen));
    // Pairs what ShellExecuteA returns with the system error whose text must be shown.
    // SE_ERR_SHARE, for example, is 26, but the message has to be that of ERROR_SHARING_VIOLATION,
    // 32.
    const struct {
        INT_PTR shellResult;
        DWORD reason;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},   {SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
        {SE_ERR_ASSOCINCOMPLETE, ERROR_NO_ASSOCIATION}, {SE_ERR_DDEFAIL, ERROR_DDE_FAIL},
        {SE_ERR_SHARE, ERROR_SHARING_VIOLATION},        {0, ERROR_NOT_ENOUGH_MEMORY}};
    for (const auto& c : cases) {
        beeps = 0;
        shellFailure = c.shellResult;
        DialogAnswerer answerer("エラー");
        Choose(2, 1);
        ASSERT_TRUE(answerer.WaitAnswered()) << c.shellResult;
        EXPECT_EQ(shellVerb, "Open");
        EXPECT_EQ(shellFile, kHomePage);
        EXPECT_EQ(shellShow, SW_SHOW);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(answerer.Text(), SystemMessage(c.reason)) << c.shellResult;
        // Two empty texts would also compare equal above, so the message must be shown to exist.
        EXPECT_FALSE(answerer.Text().empty()) << c.shellResult;
        EXPECT_TRUE(answerer.HadIcon());
    }
}

// A build given no home page has none to open: the item stays greyed, and choosing it all the
// same opens nothing, does not beep and shows no box.
class CommandsWithoutAHomePage : public Commands {
protected:
    CommandsWithoutAHomePage() : Commands(std::string()) {}
};

TEST_F(CommandsWithoutAHomePage, GreyTheItemAndOpenNothing) {
    ImportHook shellHook("shell32.dll", "ShellExecuteA", reinterpret_cast<void*>(&FailToOpen));
    // The fixture does not reset these, and text left by another test would look like a call to
    // the shell.
    shellVerb.clear();
    shellFile.clear();
    DialogAnswerer answerer("エラー");
    // Checked without opening the menu first, so the item has to be grey from the start.
    EXPECT_FALSE(ItemEnabled(2, 1));
    Choose(2, 1);
    EXPECT_FALSE(answerer.WaitAnswered(200)) << answerer.Text();
    EXPECT_EQ(shellVerb, "");
    EXPECT_EQ(shellFile, "");
    EXPECT_EQ(beeps, 0);
}

TEST_F(Commands, AboutShowsTheVersionDialogOwnedByTheWindow) {
    HWND owner = nullptr;
    WindowWatcher watcher("TAboutBox", "ﾊﾞｰｼﾞｮﾝ情報", [&](HWND box) {
        // Read while the box exists, because its owner cannot be asked for once it has closed.
        owner = ::GetWindow(box, GW_OWNER);
        ::PostMessageA(FindDescendant(box, "Button", "OK"), BM_CLICK, 0, 0);
    });
    Choose(2, 2);
    EXPECT_TRUE(watcher.Done());
    EXPECT_EQ(owner, window_);
    // A modal box disables its owner while it is up; the window must take input again afterwards.
    EXPECT_TRUE(::IsWindowEnabled(window_));
}

TEST_F(Commands, AltF4ClosesTheWindowAndWritesTheSettings) {
    // With this file present, closing the window sends HELP_QUIT to WinHelp, even though help was
    // never opened in this test.
    WinHelpFile winHelpFile;
    EXPECT_FALSE(PressKey(VK_F4, false, true)) << "the quit request ends the loop";
    EXPECT_FALSE(::IsWindow(window_));
    EXPECT_EQ(helpCalls.size(), 1u);
    EXPECT_EQ(helpCalls.at(0).command, static_cast<UINT>(HELP_QUIT));
    EXPECT_TRUE(htmlHelpCalls.empty()) << "no HTML Help window was opened";
    EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
}

TEST_F(Commands, CancellingTheOpenDialogChangesNothing) {
    DialogAnswerer answerer("壁紙の設定", IDCANCEL);
    Choose(0, 0);
    ASSERT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(Logon("Wallpaper"), "C:\\before.bmp");
    ::SendMessageA(window_, WM_CLOSE, 0, 0);
    // The default is "unset", so the empty text expected below proves that the entry was written
    // and is empty, not that it is absent.
    char folder[MAX_PATH] = "unset";
    ::GetPrivateProfileStringA("File", "OpenPictureDialog1.InitialDir", "unset", folder, MAX_PATH,
                               SettingsPath().c_str());
    EXPECT_STREQ(folder, "");
}

TEST_F(Commands, TheChosenFilesFolderIsKeptEvenWhenApplyingItFails) {
    ScratchFolder scratch;
    const std::string sub = scratch.File("Sub");
    std::filesystem::create_directory(sub);
    const std::string picture = sub + "\\broken.jpg";
    // These bytes are no JPEG picture, so the apply fails after the dialog has already accepted
    // the file.
    WriteBytes(picture, {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
    WindowWatcher chooser("#32770", "壁紙の設定", [&](HWND dialog) {
        ::SetDlgItemTextA(dialog, 0x47C, picture.c_str());
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // Both helpers have to be ready before Choose, which goes through the file dialog and the
    // error box before it returns.
    DialogAnswerer errorBox("Orvanel");
    Choose(0, 0);
    ASSERT_TRUE(chooser.Done());
    ASSERT_TRUE(errorBox.WaitAnswered());
    // Finding the text at position 0 means that the message begins with it; the error number that
    // follows is left open.
    EXPECT_EQ(errorBox.Text().rfind("JPEG エラー #", 0), 0u) << errorBox.Text();
    EXPECT_EQ(Logon("Wallpaper"), "C:\\before.bmp");
    ::SendMessageA(window_, WM_CLOSE, 0, 0);
    char folder[MAX_PATH] = {};
    ::GetPrivateProfileStringA("File", "OpenPictureDialog1.InitialDir", "", folder, MAX_PATH,
                               SettingsPath().c_str());
    EXPECT_EQ(std::string(folder), std::filesystem::path(sub).lexically_normal().string());
}

TEST_F(Commands, TheVerbCommandTogglesAndItsCheckMarkFollowsBmp) {
    // Our own file types, so that the prefix's associations are left as they were.
    const char* const extensions[] = {".bmp", ".jpeg", ".jpg"};
    // Held until the test ends, so the extensions' entries are saved before the loop points each
    // one at the test's own type.
    std::vector<std::unique_ptr<RegistrySnapshot>> saved;
    for (const char* ext : extensions) {
        saved.push_back(std::make_unique<RegistrySnapshot>(HKEY_CLASSES_ROOT, ext));
        SetStringValue(HKEY_CLASSES_ROOT, ext, "", "OrvanelCommandsTest.Picture");
    }
    Open(1);
    EXPECT_FALSE(ItemChecked(1, 1));
    Choose(1, 1);
    // The command covers several extensions at once: .jpg is checked after registering and .bmp
    // after removing.
    EXPECT_TRUE(IsShellVerbRegistered(".jpg"));
    Open(1);
    EXPECT_TRUE(ItemChecked(1, 1));
    Choose(1, 1);
    EXPECT_FALSE(IsShellVerbRegistered(".bmp"));
    Open(1);
    EXPECT_FALSE(ItemChecked(1, 1));
    ::SHDeleteKeyA(HKEY_CLASSES_ROOT, "OrvanelCommandsTest.Picture");
}

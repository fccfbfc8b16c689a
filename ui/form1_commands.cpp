// The main window's commands: menu items, the position button and dropped files.
#include "ui/form1.h"

#include "forms/application.h"
#include "forms/message_dialog.h"
#include "platform/file_reading.h"
#include "platform/registry.h"
#include "platform/shell_execute_error.h"
#include "platform/system_text.h"
#include "platform/ui_texts.h"
#include "shell/shell_verb.h"
#include "ui/about_box.h"
#include "ui/help_file.h"

#include <shellapi.h>

#include <vector>

namespace orvanel {

namespace {

constexpr char kDesktopKey[] = "Control Panel\\desktop";

// The current user's desktop key. Not checked: when it does not open, no key is current and its
// wallpaper reads as empty.
RegistryHandle DesktopKey() {
    RegistryHandle registry(HKEY_CURRENT_USER);
    static_cast<void>(registry.OpenKey(kDesktopKey, true));
    return registry;
}

// The caption of the box that reports a home page that could not be opened.

// The folder part of a path with its trailing separator: everything up to its last "\" or ":"
// (kept), as the picture dialog opens in it next time.
std::wstring FolderWithSeparatorOf(const std::wstring& path) {
    const std::wstring::size_type last = path.find_last_of(L"\\:");
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

} // namespace

void TForm1::File1Click() {
    SameWall1->SetEnabled(!DesktopKey().ReadString("Wallpaper").empty());
}

void TForm1::Open1Click() {
    OpenPictureDialog1.SetFileName(std::wstring());
    if (!OpenPictureDialog1.Execute(Handle())) return;
    const std::wstring chosen = OpenPictureDialog1.FileName();
    OpenPictureDialog1.SetInitialDir(FolderWithSeparatorOf(chosen));
    SetLogonWallpaper(chosen);
}

void TForm1::SameWall1Click() {
    SetLogonWallpaper(DesktopKey().ReadPath("Wallpaper"));
}

void TForm1::None1Click() {
    SetLogonWallpaper(std::wstring());
}

void TForm1::Exit1Click() {
    ::SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

void TForm1::Option1Click() {
    DspStatusBar1->SetChecked(StatusBar1.Visible());
    LinkExt1->SetChecked(IsShellVerbRegistered(".bmp"));
}

void TForm1::DspStatusBar1Click() {
    StatusBar1.SetVisible(!StatusBar1.Visible());
    StatusBar1.FollowParentSize();
}

void TForm1::LinkExt1Click() {
    ToggleShellVerb();
}

void TForm1::SearchforHelpOn1Click() {
    ShowHelpContents(Handle());
}

void TForm1::HomePage1Click() {
    // A build without a home page greys the item; a command that comes all the same opens nothing.
    if (homePage_.empty()) return;
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteA(Handle(), "Open", homePage_.c_str(), "", "", SW_SHOW));
    if (result < 32) {
        ::MessageBeep(0);
        ShowErrorDialog(Handle(), Text(TextId::ErrorCaption),
                        SystemMessage(ShellExecuteErrorCode(static_cast<long>(result))));
    }
}

void TForm1::About1Click() {
    TAboutBox aboutBox(*this);
    aboutBox.ShowModal();
}

void TForm1::LeftTop1Click() {
    const RECT bounds = BoundsOnScreen();
    XEdit.SetText(std::to_string(bounds.left));
    YEdit.SetText(std::to_string(bounds.top));
}

void TForm1::WMDropFiles(HDROP drop) {
    const DragFinishOnExit release(drop);
    // The whole path, however long (its length is asked first), in UTF-16 so that a name the
    // ANSI code page cannot represent is not mangled. A drop without a file (the first name's
    // length is 0 then) or whose first name is empty asks for nothing: the empty path would
    // remove the wallpaper.
    const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
    if (length == 0) return;
    std::vector<wchar_t> name(length + 1, L'\0');
    const UINT copied = ::DragQueryFileW(drop, 0, name.data(), length + 1);
    if (copied == 0 || copied > length) return;
    const std::wstring path(name.data(), copied);
    // Any program on the desktop can post a drop to this elevated window: only a file on a disk
    // of this machine is taken, never a share (opened with the administrator's credentials), a
    // device or a pipe.
    RefuseUnlessOnLocalDisk(path);
    SetLogonWallpaper(path);
}

void TForm1::MenuHelp(const HELPINFO& help) {
    if (help.iContextType != HELPINFO_MENUITEM) return;
    const MenuItem* item = MainMenu1.ItemById(static_cast<UINT>(help.iCtrlId));
    if (!item) return;
    ShowHelpContext(Handle(), item->HelpContext());
}

} // namespace orvanel

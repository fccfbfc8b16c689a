// The main window's life cycle: creation, activation, close, hints and the logon wallpaper.
#include "ui/form1.h"

#include "app/settings_file.h"
#include "platform/application.h"
#include "platform/drop_target.h"
#include "platform/hint_text.h"
#include "platform/module_path.h"
#include "platform/system_text.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"
#include "wallpaper/logon_screen.h"

#include <shellapi.h>

namespace orvanel {

namespace {
constexpr UINT_PTR kHintTimer = 1;
constexpr UINT kHintTimerMilliseconds = 200;
} // namespace

TForm1::TForm1(std::vector<std::string> parameters) : parameters_(std::move(parameters)) {}

void TForm1::Create() {
    Application::Instance().SetKeyPreview([this](MSG& message) { return PreviewKey(message); });
    CreateForm("TForm1", "Orvanel", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
               Bounds{290, 107, 404, 260}, nullptr, nullptr);
}

void TForm1::FormCreate() {
    Application::Instance().SetHelpFile(CompanionFile(".hlp"));

    const RECT bounds = BoundsOnScreen();
    const WindowSettings designed{bounds.left,
                                  bounds.top,
                                  bounds.right - bounds.left,
                                  bounds.bottom - bounds.top,
                                  OpenPictureDialog1.InitialDir(),
                                  StatusBar1.Visible()};
    const WindowSettings settings = ReadSettings(SettingsFilePath(), designed);
    SetBoundsOnScreen(settings.left, settings.top, settings.width, settings.height);
    OpenPictureDialog1.SetInitialDir(settings.initialDir);
    StatusBar1.SetVisible(settings.statusBarVisible);

    ReadLogonOptions(*this);
    PosCheckClick();
    AcceptDroppedFiles(Handle());
}

void TForm1::FormActivate() {
    if (ParamCount() >= 1) Application::Instance().Minimize();
}

void TForm1::FormClose() {
    ::WinHelpA(Handle(), Application::Instance().HelpFile().c_str(), HELP_QUIT, 0);
    const RECT bounds = BoundsOnScreen();
    WriteSettings(SettingsFilePath(),
                  WindowSettings{bounds.left, bounds.top, bounds.right - bounds.left,
                                 bounds.bottom - bounds.top, OpenPictureDialog1.InitialDir(),
                                 StatusBar1.Visible()});
}

void TForm1::PosCheckClick() {
    const bool given = PosCheck.Checked();
    XEdit.SetEnabled(given);
    YEdit.SetEnabled(given);
    LeftTop1.SetEnabled(given);
}

void TForm1::ProcessCommandLine() {
    if (ParamCount() <= 0) return;
    const std::string& parameter = parameters_[1];
    SetLogonWallpaper(::lstrcmpiA(parameter.c_str(), "/N") == 0 ? std::string() : parameter);
    Application::Instance().Terminate();
}

void TForm1::SetLogonWallpaper(const std::string& path) {
    const std::string wallpaper = IsJpegPath(path) ? ConvertJpegToBitmap(path) : path;
    WriteLogonValues(wallpaper, CurrentLogonOptions());
    SetLogonScreenPicture(path);
}

LogonOptions TForm1::CurrentLogonOptions() const {
    return LogonOptions{RadioGroup1.ItemIndex(), StretchBtn.Checked(), PosCheck.Checked(),
                        XEdit.Text(), YEdit.Text()};
}

bool TForm1::PreviewKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (!Handle() || (message.hwnd != Handle() && !::IsChild(Handle(), message.hwnd))) return false;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool alt = (message.lParam & (1 << 29)) != 0;
    return MainMenu1.HandleShortcut(static_cast<UINT>(message.wParam), ctrl, alt);
}

void TForm1::ShowHint(const std::string& text) {
    if (StatusBar1.SimpleText() != text) StatusBar1.SetSimpleText(text);
}

void TForm1::ShowHintAtCursor() {
    POINT cursor;
    ::GetCursorPos(&cursor);
    ShowHint(hints_.LongHintAt(Handle(), cursor));
    ::SetTimer(Handle(), kHintTimer, kHintTimerMilliseconds, nullptr);
}

// The mouse left the window: nothing of ours is under it any more.
void TForm1::HintTimerTick() {
    POINT cursor;
    ::GetCursorPos(&cursor);
    HWND under = ::WindowFromPoint(cursor);
    if (menuOpen_ || (under && ::GetAncestor(under, GA_ROOT) == Handle())) return;
    ::KillTimer(Handle(), kHintTimer);
    ShowHint(std::string());
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) FormActivate();
        break;
    case WM_SIZE: StatusBar1.FollowParentSize(); break;
    case WM_CLOSE:
        // A settings file that cannot be written is reported, but never keeps the window open.
        try {
            FormClose();
        } catch (const std::exception& error) {
            Application::Instance().ShowException(error);
        }
        ::DestroyWindow(Handle());
        return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 0) {
            MainMenu1.ItemChosen(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_INITMENUPOPUP:
        if (!HIWORD(lParam)) MainMenu1.MenuOpening(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MENUSELECT: {
        const UINT flags = HIWORD(wParam);
        const auto menu = reinterpret_cast<HMENU>(lParam);
        const MenuItem* item = nullptr;
        if (menu && flags != 0xFFFF) {
            item = (flags & MF_POPUP) ? MainMenu1.ItemByPopup(::GetSubMenu(menu, LOWORD(wParam)))
                                      : MainMenu1.ItemById(LOWORD(wParam));
        }
        ShowHint(item ? LongHintPart(item->Design().hint, IsAnsiLeadByte) : std::string());
        return 0;
    }
    case WM_ENTERMENULOOP: menuOpen_ = true; break;
    case WM_EXITMENULOOP:
        menuOpen_ = false;
        ShowHint(std::string());
        break;
    case WM_SETCURSOR:
        if (!menuOpen_) ShowHintAtCursor();
        break;
    case WM_TIMER:
        if (wParam == kHintTimer) {
            HintTimerTick();
            return 0;
        }
        break;
    case WM_MEASUREITEM:
        if (MainMenu1.MeasureImage(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
        break;
    case WM_DRAWITEM:
        if (MainMenu1.DrawImage(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) return TRUE;
        break;
    case WM_HELP: MenuHelp(*reinterpret_cast<HELPINFO*>(lParam)); return TRUE;
    case WM_DROPFILES: WMDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

} // namespace orvanel

// The main window's life cycle: creation, activation, close, hints and the logon wallpaper.
#include "ui/form1.h"

#include "forms/application.h"
#include "forms/drop_target.h"
#include "logon_screen/logon_wallpaper.h"
#include "platform/ansi_path.h"
#include "platform/module_path.h"
#include "platform/system_text.h"
#include "ui/form_look.h"
#include "ui/help_file.h"

#include <shellapi.h>

namespace orvanel {

TForm1::TForm1(std::vector<std::string> parameters, std::vector<std::wstring> wideParameters,
               std::string homePage)
    : parameters_(std::move(parameters)), wideParameters_(std::move(wideParameters)),
      homePage_(std::move(homePage)) {}

void TForm1::Create() {
    CreateForm("TForm1", "Orvanel", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
               Bounds{290, 107, 404, 260}, nullptr, nullptr, kProgramLook);
}

void TForm1::FormCreate() {
    Application::Instance().SetHelpFile(CompanionFile(L".hlp"));

    const RECT designed = BoundsOnScreen();
    const WindowSettings settings = ReadSettings(SettingsFilePath(), SettingsWithBounds(designed));
    const Bounds& kept = settings.bounds;
    RECT stored = {kept.left, kept.top, kept.left + kept.width, kept.top + kept.height};
    // Bounds that no monitor shows would open a window nobody can see: the stored size then goes
    // to the designed position. Bounds without a size leave the designed ones.
    if (!OnAnyMonitor(stored)) {
        ::OffsetRect(&stored, designed.left - stored.left, designed.top - stored.top);
    }
    if (OnAnyMonitor(stored)) SetBoundsOnScreen(stored);
    OpenPictureDialog1.SetInitialDir(settings.initialDir);
    StatusBar1.SetVisible(settings.statusBarVisible);

    // A logon value that cannot be read is reported; the steps that do not depend on it go on.
    LogonOptions options = kDesignedLogonOptions;
    Application::Instance().Guarded([&options] { ReadLogonOptions(options); });
    ShowLogonOptions(options);
    PosCheckClick();
    AcceptDroppedFiles(Handle());
}

void TForm1::FormActivate() {
    if (ParamCount() >= 1) Application::Instance().Minimize();
}

void TForm1::FormClose() {
    CloseHelp(Handle());
    // The restored bounds: a window closed while minimized or maximized opens as it was before.
    WriteSettings(SettingsFilePath(), SettingsWithBounds(RestoredBoundsOnScreen()));
}

WindowSettings TForm1::SettingsWithBounds(const RECT& bounds) const {
    return WindowSettings{
        Bounds{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top},
        OpenPictureDialog1.InitialDir(), StatusBar1.Visible()};
}

void TForm1::PosCheckClick() {
    const bool given = PosCheck.Checked();
    XEdit.SetEnabled(given);
    YEdit.SetEnabled(given);
    LeftTop1.SetEnabled(given);
}

void TForm1::ProcessCommandLine() {
    if (ParamCount() <= 0) return;
    // The parameter as the system gave it in UTF-16, so that a path is used exactly.
    const std::wstring parameter =
        wideParameters_.size() > 1 ? wideParameters_[1] : ToWide(parameters_[1]);
    SetLogonWallpaper(::lstrcmpiW(parameter.c_str(), L"/N") == 0 ? std::wstring() : parameter);
    Application::Instance().Terminate();
}

void TForm1::SetLogonWallpaper(const std::wstring& path) {
    ApplyLogonWallpaper(path, CurrentLogonOptions());
}

LogonOptions TForm1::CurrentLogonOptions() const {
    return LogonOptions{RadioGroup1.ItemIndex(), StretchBtn.Checked(), PosCheck.Checked(),
                        XEdit.Text(), YEdit.Text()};
}

void TForm1::ShowLogonOptions(const LogonOptions& options) {
    RadioGroup1.SetItemIndex(options.displayMethod);
    StretchBtn.SetChecked(options.stretch);
    PosCheck.SetChecked(options.positionGiven);
    XEdit.SetText(options.originX);
    YEdit.SetText(options.originY);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) FormActivate();
        break;
    case WM_CLOSE:
        // A settings file that cannot be written is reported, but never keeps the window open.
        Application::Instance().Guarded([this] { FormClose(); });
        ::DestroyWindow(Handle());
        return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    case WM_HELP: MenuHelp(*reinterpret_cast<HELPINFO*>(lParam)); return TRUE;
    case WM_DROPFILES: WMDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

} // namespace orvanel

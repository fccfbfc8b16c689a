// The main window: the logon wallpaper options, the menu bar and the drop target.
#pragma once

#include "forms/button_controls.h"
#include "forms/drop_target.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/status_bar.h"
#include "forms/text_controls.h"
#include "platform/handles.h"
#include "settings/settings_file.h"
#include "ui/home_page.h"
#include "ui/open_picture_dialog.h"
#include "wallpaper/logon_values.h"

#include <string>
#include <vector>

namespace orvanel {

class TForm1 : public Form {
public:
    // parameters: the split command line, parameter 0 first; wideParameters: the same split of
    // the UTF-16 command line, where paths the ANSI code page cannot represent are whole;
    // homePage: the address the Help menu opens, none when empty.
    explicit TForm1(std::vector<std::string> parameters,
                    std::vector<std::wstring> wideParameters = {},
                    std::string homePage = BuildHomePage());

    // Creates the window, hidden; FormCreate runs now.
    void Create();
    // With a parameter: applies it (or removes the wallpaper for "/N") and asks to quit.
    void ProcessCommandLine();

protected:
    void CreateControls() override;
    void OnCreate() override { FormCreate(); }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Design (form1_design.cpp).
    void CreateMenu();
    void SetHints();

    // Life cycle (form1.cpp).
    void FormCreate();
    void FormActivate();
    void FormClose();
    // What the settings file keeps of the window, with these outer bounds.
    WindowSettings SettingsWithBounds(const RECT& bounds) const;
    void PosCheckClick();
    void SetLogonWallpaper(const std::wstring& path);
    LogonOptions CurrentLogonOptions() const;
    // Sets the option controls to options.
    void ShowLogonOptions(const LogonOptions& options);
    int ParamCount() const { return static_cast<int>(parameters_.size()) - 1; }

    // Commands (form1_commands.cpp).
    void File1Click();
    void Open1Click();
    void SameWall1Click();
    void None1Click();
    void Exit1Click();
    void Option1Click();
    void DspStatusBar1Click();
    void LinkExt1Click();
    void SearchforHelpOn1Click();
    void HomePage1Click();
    void About1Click();
    void LeftTop1Click();
    void WMDropFiles(HDROP drop);
    void MenuHelp(const HELPINFO& help);

    std::vector<std::string> parameters_;
    std::vector<std::wstring> wideParameters_;
    std::string homePage_;

    RadioGroup RadioGroup1;
    GroupBox GroupBox1;
    CheckBox PosCheck;
    Label Label2;
    Edit XEdit;
    Label Label1;
    Edit YEdit;
    SpeedButton LeftTop1;
    CheckBox StretchBtn;
    Label Label3;
    StatusBar StatusBar1;

    ImageListDestroyOnExit ImageList1;
    MainMenu MainMenu1;
    MenuItem* File1 = nullptr;
    MenuItem* Open1 = nullptr;
    MenuItem* SameWall1 = nullptr;
    MenuItem* None1 = nullptr;
    MenuItem* N3 = nullptr;
    MenuItem* Exit1 = nullptr;
    MenuItem* Option1 = nullptr;
    MenuItem* DspStatusBar1 = nullptr;
    MenuItem* LinkExt1 = nullptr;
    MenuItem* Help1 = nullptr;
    MenuItem* SearchforHelpOn1 = nullptr;
    MenuItem* HomePage1 = nullptr;
    MenuItem* About1 = nullptr;

    OpenPictureDialog OpenPictureDialog1;
};

} // namespace orvanel

// Shows one of the program's dialogs for a while, for screenshots: "about", or "open <folder>"
// (the open dialog in that folder with its first picture selected). Closes it by itself after
// the given number of seconds.
#include "forms/application.h"
#include "forms/form.h"
#include "platform/ansi_path.h"
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"
#include "support/window_watcher.h"
#include "ui/about_box.h"
#include "ui/form_look.h"
#include "ui/open_picture_dialog.h"

#include <cstdlib>
#include <string>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// A caption as the watcher reads it, in the ANSI code page.
std::string AsShown(TextId caption) {
    return ToAnsiLossy(WideText(Text(caption)));
}

// Runs one modal dialog over a small owner window and has it closed from another thread after a
// set time. main initializes Application, creates the owner and picks the dialog. Each of the two
// functions starts its WindowWatcher before the modal call, because that call blocks the main
// thread until the dialog has gone.
class StandInMainWindow : public Form {
public:
    StandInMainWindow() {
        CreateForm("TShowcaseOwner", "Orvanel", WS_OVERLAPPEDWINDOW, 0, Bounds{40, 40, 404, 260},
                   nullptr, nullptr, kProgramLook);
        Show(SW_SHOWNORMAL);
    }
};

void ShowAboutBox(Form& owner, DWORD milliseconds) {
    TAboutBox box(owner);
    WindowWatcher closer("TAboutBox", AsShown(TextId::AboutCaption), [&](HWND shown) {
        ::Sleep(milliseconds);
        ::PostMessageA(shown, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    box.ShowModal();
}

void ShowOpenDialog(Form& owner, const std::string& folder, const char* select,
                    DWORD milliseconds) {
    OpenPictureDialog dialog;
    dialog.SetTitle(Text(TextId::PictureDialogTitle));
    dialog.SetFilter(Text(TextId::PictureFilter));
    dialog.SetFilterIndex(3);
    dialog.SetInitialDir(ToWide(folder));
    WindowWatcher closer("#32770", AsShown(TextId::PictureDialogTitle), [&](HWND shown) {
        WaitUntil([&] { return SelectListItem(shown, select); });
        ::Sleep(milliseconds);
        ::PostMessageA(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(shown, IDCANCEL)));
    });
    dialog.Execute(owner.Handle());
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "about";
    // Whole seconds: "3" gives 3000, and text without a leading number gives 0.
    const DWORD milliseconds = 1000 * static_cast<DWORD>(argc > 2 ? std::atoi(argv[2]) : 10);
    Application::Instance().Initialize(::GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    StandInMainWindow owner;
    // "open" without a folder falls through to the about box.
    if (mode == "open" && argc > 3) {
        ShowOpenDialog(owner, argv[3], argc > 4 ? argv[4] : "testorig", milliseconds);
    } else {
        ShowAboutBox(owner, milliseconds);
    }
    return 0;
}

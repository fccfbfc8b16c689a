// Entry point: creates the main window, applies a command-line picture, runs the message loop.
#include "app/command_line.h"
#include "app/dll_search.h"
#include "app/last_resort_box.h"
#include "forms/application.h"
#include "platform/system_text.h"
#include "ui/form1.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    using namespace orvanel;
    SearchDllsInTheSystemFolderOnly();
    Application& application = Application::Instance();
    application.Initialize(instance, showCommand);
    application.SetTitle("Orvanel");
    application.SetHelpFile(std::wstring());

    TForm1 form1(SplitCommandLine(::GetCommandLineA(), IsAnsiLeadByte),
                 SplitCommandLine(std::wstring(::GetCommandLineW())));
    form1.Create();
    try {
        form1.ProcessCommandLine();
    } catch (const std::exception& error) {
        ShowLastResortError(error);
        return 1;
    }
    application.Run(form1);
    return 0;
}

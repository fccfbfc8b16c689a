// The help beside the executable: the WinHelp file when it is there, else the HTML Help file.
#pragma once

#include <windows.h>

namespace orvanel {

// The help's table of contents (WinHelp's finder).
void ShowHelpContents(HWND owner);
// The topic of a help context.
void ShowHelpContext(HWND owner, int context);
// Closes the help windows the program opened (WinHelp's, and HTML Help's once it was used).
void CloseHelp(HWND owner);

} // namespace orvanel

// The Option menu's verb item chosen in a running Orvanel.exe's main window, and the command
// the verb leaves in a file type.
#pragma once

#include <windows.h>

#include <string>

namespace orvanel::test {

// Chooses the verb item in window, the main window of another process, as a user would; returns
// once the window has handled it. The item's id is taken from a main window of this process,
// since menus cannot be read across processes under Wine (the suite links the resources).
void ChooseVerbItem(HWND window);
// The verb's command for a file type: "<no key>" when the verb is not there.
std::string VerbCommand(const std::string& type);

} // namespace orvanel::test

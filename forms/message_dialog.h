// Message dialogs the program's own code shows.
#pragma once

#include <windows.h>

#include <string>

namespace orvanel {

// The error dialog: the caption, the error icon, text and one "OK" button that Enter and Escape
// both press; centred on the screen, modal to owner.
void ShowErrorDialog(HWND owner, const std::string& caption, const std::string& text);

} // namespace orvanel

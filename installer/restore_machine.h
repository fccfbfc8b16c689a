// What uninstalling Orvanel gives back to the machine: the logon wallpaper and the newer logon
// screens as F9 leaves them, no Explorer verb, and none of the program's files beside it.
#pragma once

#include <functional>
#include <string>

namespace orvanel {

// exePath: the installed Orvanel.exe. In this order: removes the logon wallpaper as F9 does,
// with the display options read back from the logon key (a value that cannot be read is told
// to report and the removal goes on with the window's defaults, as in the window), and gives the
// newer logon screens back what they showed before Orvanel; removes the Explorer verb from the
// picture file types; deletes Orvanel.bmp and Orvanel.INI beside exePath. A step that fails
// raises orvanel::Error and the steps after it are not done. Nothing there is no failure.
void RestoreMachine(const std::wstring& exePath,
                    const std::function<void(const std::string&)>& report);

} // namespace orvanel

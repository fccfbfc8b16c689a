// What uninstalling Orvanel gives back to the machine: the newer logon screens and the five logon
// values as the administrator had them, no Explorer verb, and none of the program's files beside
// it.
#pragma once

#include <string>

namespace orvanel {

// exePath: the installed Orvanel.exe. Under the logon state's lock, first checks everything it
// will do (CheckMachineRestorable) and stops before any change when a check fails. Then, in this
// order: gives the newer logon screens back what they showed before Orvanel; gives each of the
// five logon values that Orvanel changed its recorded earlier state while it still holds what
// Orvanel last wrote, and touches no other; removes the Explorer verb from the picture file
// types; deletes Orvanel.bmp and Orvanel.INI beside exePath. A step that fails raises
// orvanel::Error and the steps after it are not done. Nothing there is no failure.
void RestoreMachine(const std::wstring& exePath);

// Checks, changing nothing, that RestoreMachine can do its part: the records and the logon
// desktop key can be written, and each file it deletes or replaces can be. Raises the error the
// step would raise.
void CheckMachineRestorable(const std::wstring& exePath);

} // namespace orvanel

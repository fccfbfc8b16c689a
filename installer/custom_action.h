// The package's custom action behind the DLL's export (installer/dll_entry.cpp).
#pragma once

#include <windows.h>

#include <msi.h>

namespace orvanel {

// RestoreMachine for Orvanel.exe in the install folder that is the action's CustomActionData.
// ERROR_SUCCESS when it is done. Otherwise the error's text goes to the installer's log (and,
// with a user interface, its box) and ERROR_INSTALL_FAILURE makes Windows Installer roll the
// uninstall back: the product stays installed and whole. Nothing raises out of it.
UINT RunRestoreMachine(MSIHANDLE install) noexcept;

} // namespace orvanel

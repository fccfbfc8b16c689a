// The package's rollback and commit actions of RestoreMachine and ApplyPicture, behind the DLL's
// exports (installer/dll_entry.cpp).
#pragma once

#include <windows.h>

#include <msi.h>

namespace orvanel {

// The rollback, for Orvanel.exe in the install folder that is the action's CustomActionData:
// PutSavedMachineBack (saved_machine.h), each place that cannot be put back told to the
// installer's log. ERROR_SUCCESS when everything is back; ERROR_INSTALL_FAILURE otherwise.
// Nothing raises out of it.
UINT RunPutMachineBack(MSIHANDLE install) noexcept;

// The commit: DropSavedMachine. ERROR_SUCCESS, or ERROR_INSTALL_FAILURE with the error in the
// log. Nothing raises out of it.
UINT RunDropSavedMachine(MSIHANDLE install) noexcept;

} // namespace orvanel

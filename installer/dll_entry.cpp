// OrvanelInstaller.dll's exports, the entry points the package's custom actions name.
#include "installer/apply_at_install.h"
#include "installer/custom_action.h"
#include "installer/rollback_actions.h"

// Each export passes Windows Installer's handle to its Run function and returns that function's
// code unchanged, so success or failure is decided there; C linkage keeps C++ name mangling off
// the names the package's actions look up.
extern "C" __declspec(dllexport) UINT __stdcall RestoreMachine(MSIHANDLE install) {
    return orvanel::RunRestoreMachine(install);
}

extern "C" __declspec(dllexport) UINT __stdcall ApplyPicture(MSIHANDLE install) {
    return orvanel::RunApplyPicture(install);
}

extern "C" __declspec(dllexport) UINT __stdcall PutMachineBack(MSIHANDLE install) {
    return orvanel::RunPutMachineBack(install);
}

extern "C" __declspec(dllexport) UINT __stdcall DropSavedMachine(MSIHANDLE install) {
    return orvanel::RunDropSavedMachine(install);
}

// OrvanelInstaller.dll's exports, the entry points the package's custom actions name.
#include "installer/apply_at_install.h"
#include "installer/custom_action.h"

extern "C" __declspec(dllexport) UINT __stdcall RestoreMachine(MSIHANDLE install) {
    return orvanel::RunRestoreMachine(install);
}

extern "C" __declspec(dllexport) UINT __stdcall ApplyPicture(MSIHANDLE install) {
    return orvanel::RunApplyPicture(install);
}

// OrvanelInstaller.dll's export, the entry point the package's custom action names.
#include "installer/custom_action.h"

extern "C" __declspec(dllexport) UINT __stdcall RestoreMachine(MSIHANDLE install) {
    return orvanel::RunRestoreMachine(install);
}

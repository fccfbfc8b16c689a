// The package's custom action RestoreMachine, run deferred and without impersonation before
// the uninstall removes the files: no exception leaves it into Windows Installer's frames.
#include "installer/custom_action.h"

#include "installer/install_folder.h"
#include "installer/msi_session.h"
#include "installer/restore_machine.h"
#include "installer/saved_machine.h"
#include "platform/module_path.h"

#include <string>

namespace orvanel {

UINT RunRestoreMachine(MSIHANDLE install) noexcept {
    try {
        const std::wstring installFolder = CustomActionData(install);
        if (installFolder.empty()) {
            LogToInstaller(install, true, "RestoreMachine was given no install folder");
            return ERROR_INSTALL_FAILURE;
        }
        const std::wstring exePath = ProgramInFolder(installFolder);
        UseProgramPath(exePath);
        ChangeWithMachineSaved([&] { CheckMachineRestorable(exePath); },
                               [&] { RestoreMachine(exePath); });
        return ERROR_SUCCESS;
    } catch (const std::exception& error) {
        LogToInstaller(install, true, error.what());
    } catch (...) {
        LogToInstaller(install, true, "RestoreMachine failed");
    }
    return ERROR_INSTALL_FAILURE;
}

} // namespace orvanel

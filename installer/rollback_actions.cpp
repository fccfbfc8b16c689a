// The rollback and commit actions, run from Windows Installer's script without impersonation: no
// exception leaves them into its frames.
#include "installer/rollback_actions.h"

#include "installer/install_folder.h"
#include "installer/msi_session.h"
#include "installer/saved_machine.h"
#include "platform/module_path.h"

#include <string>

namespace orvanel {

UINT RunPutMachineBack(MSIHANDLE install) noexcept {
    try {
        const std::wstring installFolder = CustomActionData(install);
        if (installFolder.empty()) {
            LogToInstaller(install, true, "PutMachineBack was given no install folder");
            return ERROR_INSTALL_FAILURE;
        }
        // The verb and the files beside the program are the installed program's.
        UseProgramPath(ProgramInFolder(installFolder));
        bool complete = true;
        PutSavedMachineBack([&](const std::string& text) {
            complete = false;
            LogToInstaller(install, true, text.c_str());
        });
        return complete ? ERROR_SUCCESS : ERROR_INSTALL_FAILURE;
    } catch (const std::exception& error) {
        LogToInstaller(install, true, error.what());
    } catch (...) {
        LogToInstaller(install, true, "PutMachineBack failed");
    }
    return ERROR_INSTALL_FAILURE;
}

UINT RunDropSavedMachine(MSIHANDLE install) noexcept {
    try {
        DropSavedMachine();
        return ERROR_SUCCESS;
    } catch (const std::exception& error) {
        LogToInstaller(install, true, error.what());
    } catch (...) {
        LogToInstaller(install, true, "DropSavedMachine failed");
    }
    return ERROR_INSTALL_FAILURE;
}

} // namespace orvanel

// The apply at install time, run deferred and without impersonation once the files are in
// place: no exception leaves it into Windows Installer's frames.
#include "installer/apply_at_install.h"

#include "installer/install_folder.h"
#include "installer/msi_session.h"
#include "installer/read_back_options.h"
#include "installer/saved_machine.h"
#include "logon_screen/logon_wallpaper.h"
#include "platform/module_path.h"

namespace orvanel {

void ApplyPictureAtInstall(const PictureAtInstall& picture,
                           const std::function<void(const std::string&)>& report) {
    // The converted bitmap and every file beside the program are the installed program's.
    UseProgramPath(ProgramInFolder(picture.installFolder));
    ApplyLogonWallpaper(picture.picture, LaidOutAs(picture.layout, ReadBackLogonOptions(report)));
}

UINT RunApplyPicture(MSIHANDLE install) noexcept {
    try {
        const PictureAtInstall picture = ParsePictureAtInstall(CustomActionData(install));
        UseProgramPath(ProgramInFolder(picture.installFolder));
        ChangeWithMachineSaved([] {},
                               [&] {
                                   ApplyPictureAtInstall(
                                       picture, [install](const std::string& text) {
                                           LogToInstaller(install, false, text.c_str());
                                       });
                               });
        return ERROR_SUCCESS;
    } catch (const std::exception& error) {
        LogToInstaller(install, true, error.what());
    } catch (...) {
        LogToInstaller(install, true, "ApplyPicture failed");
    }
    return ERROR_INSTALL_FAILURE;
}

} // namespace orvanel

// The machine as it was before Orvanel, for the package's uninstall.
#include "installer/restore_machine.h"

#include "installer/read_back_options.h"
#include "logon_screen/logon_wallpaper.h"
#include "picture/picture_kind.h"
#include "platform/errors.h"
#include "platform/file_removal.h"
#include "platform/machine_lock.h"
#include "platform/module_path.h"
#include "platform/ui_texts.h"
#include "shell/shell_verb.h"
#include "wallpaper/logon_values.h"

namespace orvanel {

namespace {

void RemoveLogonWallpaper(const std::function<void(const std::string&)>& report) {
    ApplyLogonWallpaper(std::wstring(), ReadBackLogonOptions(report));
}

// A file type's key that is missing stays missing.
void RemoveShellVerb() {
    for (const PictureExtension& picture : kPictureExtensions) {
        UnregisterShellVerb(picture.extension, ExtensionKey::OpenExisting);
        if (IsShellVerbRegistered(picture.extension, ExtensionKey::OpenExisting))
            throw Error(ErrorKind::AssociationError,
                        Text(TextId::VerbNotRemoved, {picture.extension}));
    }
}

} // namespace

void RestoreMachine(const std::wstring& exePath,
                    const std::function<void(const std::string&)>& report) {
    // The converted bitmap is the logon state's too: no apply runs while it goes.
    const MachineLock locked = LockLogonState();
    RemoveLogonWallpaper(report);
    RemoveShellVerb();
    for (const wchar_t* extension : {L".bmp", L".INI"})
        DeletePlainFile(ReplaceExtension(exePath, extension));
}

} // namespace orvanel

// The machine as it was before Orvanel, for the package's uninstall.
#include "installer/restore_machine.h"

#include "logon_screen/logon_screen_removal.h"
#include "picture/picture_kind.h"
#include "platform/errors.h"
#include "platform/file_removal.h"
#include "platform/machine_lock.h"
#include "platform/module_path.h"
#include "platform/ui_texts.h"
#include "shell/shell_verb.h"
#include "wallpaper/logon_values_record.h"

namespace orvanel {

namespace {

constexpr const wchar_t* kCompanionFiles[] = {L".bmp", L".INI"};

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

void CheckMachineRestorable(const std::wstring& exePath) {
    CheckLogonScreenRemovable();
    CheckLogonValuesRestorable();
    for (const wchar_t* extension : kCompanionFiles)
        CheckPlainFileDeletable(ReplaceExtension(exePath, extension));
}

void RestoreMachine(const std::wstring& exePath) {
    // The converted bitmap is the logon state's too: no apply runs while it goes.
    const MachineLock locked = LockLogonState();
    CheckMachineRestorable(exePath);
    RemoveLogonScreenPicture();
    RestoreLogonValues();
    RemoveShellVerb();
    for (const wchar_t* extension : kCompanionFiles)
        DeletePlainFile(ReplaceExtension(exePath, extension));
}

} // namespace orvanel

// The leftover temporary files of every place Orvanel writes, removed at the start of a run.
#include "logon_screen/leftover_temporaries.h"

#include "logon_screen/logon_screen_places.h"
#include "platform/errors.h"
#include "platform/module_path.h"
#include "platform/own_folder.h"
#include "platform/stale_temporaries.h"

#include <windows.h>

#include <string>

namespace orvanel {

namespace {

// Whether the own folder exists and passes its check as it is (adopting an earlier version's folder
// is the logon step's business).
bool IsTrustedOwnFolder(const std::string& folder) {
    if (::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    try {
        CheckOwnFolder(folder, false);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

void RemoveLeftoverTemporaries() {
    const std::wstring executable = ExecutablePath();
    RemoveStaleReplacementsBeside(ReplaceExtension(executable, kConvertedBitmapExtension));
    RemoveStaleCopiesOf(CompanionFile(kSettingsFileExtension));
    const std::string ownFolder = OwnFolder();
    if (IsTrustedOwnFolder(ownFolder)) RemoveStaleReplacements(ownFolder);
    RemoveStaleReplacements(OemBackgroundFolder());
}

} // namespace orvanel

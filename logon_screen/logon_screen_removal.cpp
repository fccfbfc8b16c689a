// Removal from the record, step by step: values, the OEM background and set-aside pictures,
// Orvanel's picture, then the keys and folders it created, then the record itself.
#include "logon_screen/logon_screen_removal.h"

#include "logon_screen/logon_screen_places.h"
#include "logon_screen/logon_screen_record.h"
#include "platform/file_reading.h"
#include "platform/file_removal.h"
#include "platform/own_folder.h"
#include "platform/replacing_file.h"

#include <windows.h>

#include <algorithm>

namespace orvanel {

namespace {

// Only a value the record holds is Orvanel's to give back: one it never recorded is left as it
// is, whatever it holds. Once given back, the entry goes, so a later removal never touches the
// value again.
void RestoreValue(LogonScreenRecord& record, const MachineValue& value) {
    const std::optional<RecordedValue> recorded = record.FindValue(value);
    if (!recorded) return;
    RegistryHandle target = MachineKeys();
    RegistryValue current;
    // A value someone changed since belongs to them now.
    if (target.OpenKey("\\" + value.key, false) && target.ReadValue(value.name, current) &&
        current == value.written) {
        if (recorded->existed) {
            target.WriteValue(value.name, recorded->earlier);
        } else if (!target.DeleteValue(value.name)) {
            throw DeleteFailure(value.name);
        }
    }
    record.Forget(*recorded);
}

// The OEM background's original goes back while the picture there is still one Orvanel wrote;
// otherwise it stays where it is kept. It leaves that place only once it is back.
void RestoreOemBackground(LogonScreenRecord& record) {
    const std::string path = OemBackgroundPath();
    const std::string keptAside = KeptAsidePath("backgroundDefault.jpg");
    const bool kept = FileExists(keptAside);
    if (FileExists(path) && IsOrvanelsOemPicture(record, ReadPlainFile(path))) {
        if (kept) {
            ReplaceFileAtomically(path, ReadPlainFile(keptAside));
        } else {
            DeletePlainFile(path);
        }
    }
    if (kept && FileExists(path) && ReadPlainFile(path) == ReadPlainFile(keptAside)) {
        DeletePlainFile(keptAside);
    }
    record.Forget(kKeptAside);
    record.Forget(kReplacedFile);
}

// A name is recorded before its picture is kept aside: one without its copy never left the OEM
// background folder, and is only forgotten.
void RestoreSetAsidePictures(LogonScreenRecord& record) {
    for (const RecordedText& listed : record.List(kSetAsidePictures)) {
        const std::string keptAside = KeptAsidePath(listed.text);
        const std::string path = OemBackgroundFolder() + "\\" + listed.text;
        if (IsResolutionPictureName(listed.text) && FileExists(keptAside)) {
            const FileBytes original = ReadPlainFile(keptAside);
            if (!FileExists(path)) ReplaceFileAtomically(path, original);
            // A picture someone put there since is theirs: the original then stays kept aside.
            if (ReadPlainFile(path) == original) DeletePlainFile(keptAside);
        }
        record.Forget(listed);
    }
}

std::size_t Depth(const std::string& path) {
    return static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\'));
}

// A list's texts that pass the test, deepest first.
std::vector<RecordedText> DeepestFirst(std::vector<RecordedText> listed,
                                       bool (*passes)(const std::string&)) {
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [&](const RecordedText& text) { return !passes(text.text); }),
                 listed.end());
    std::stable_sort(
        listed.begin(), listed.end(),
        [](const RecordedText& a, const RecordedText& b) { return Depth(a.text) > Depth(b.text); });
    return listed;
}

void RemoveCreatedKeys(LogonScreenRecord& record) {
    for (const RecordedText& listed : DeepestFirst(record.List(kCreatedKeys), IsCreatableKey)) {
        RegistryHandle created = MachineKeys();
        if (created.OpenKey("\\" + listed.text, false) && created.IsEmpty()) {
            created.CloseKey();
            if (!created.DeleteOwnKey("\\" + listed.text, "HKEY_LOCAL_MACHINE\\" + listed.text)) {
                throw DeleteFailure(listed.text);
            }
        }
    }
    for (const RecordedText& listed : record.List(kCreatedKeys))
        record.Forget(listed);
}

void RemoveCreatedFolders(LogonScreenRecord& record) {
    for (const RecordedText& listed :
         DeepestFirst(record.List(kCreatedFolders), IsCreatableFolder)) {
        RemoveEmptyFolder(listed.text);
    }
    for (const RecordedText& listed : record.List(kCreatedFolders))
        record.Forget(listed);
}

// The own folder is checked before anything in it is trusted or deleted.
void CheckOwnFolderIfThere(const LogonScreenRecord& record) {
    const std::string ownFolder = OwnFolder();
    if (::GetFileAttributesA(ownFolder.c_str()) != INVALID_FILE_ATTRIBUTES) {
        CheckOwnFolder(ownFolder, record.MadeOwnFolder());
    }
}

} // namespace

void CheckLogonScreenRemovable() {
    const std::optional<LogonScreenRecord> record = LogonScreenRecord::Open();
    if (!record) {
        if (LogonScreenRecord::Exists()) throw WriteFailure("LogonScreen");
        return;
    }
    CheckOwnFolderIfThere(*record);
    CheckPlainFileDeletable(OwnPicturePath());
    CheckPlainFileDeletable(OemBackgroundPath());
    CheckPlainFileDeletable(KeptAsidePath("backgroundDefault.jpg"));
    for (const RecordedText& listed : record->List(kSetAsidePictures)) {
        if (IsResolutionPictureName(listed.text))
            CheckPlainFileDeletable(KeptAsidePath(listed.text));
    }
}

void RemoveLogonScreenPicture() {
    std::optional<LogonScreenRecord> record = LogonScreenRecord::Open();
    if (!record) return;
    // Nothing in a folder someone else made or can change is trusted or deleted. It is made or
    // checked in one step, so that no folder made after a check is trusted by its name; one an
    // earlier version made is adopted.
    const std::string ownFolder = OwnFolder();
    const bool madeNow = MakeOwnFolder(ownFolder, record->MadeOwnFolder());
    // Every kind's values: a record made before an upgrade in place names the earlier kind's.
    for (const MachineValue& value : AllLogonScreenValues(OwnPicturePath()))
        RestoreValue(*record, value);
    RestoreOemBackground(*record);
    RestoreSetAsidePictures(*record);
    DeletePlainFile(OwnPicturePath());
    RemoveCreatedKeys(*record);
    RemoveCreatedFolders(*record);
    if (madeNow) RemoveEmptyFolder(ownFolder);
    record->Delete();
}

} // namespace orvanel

// The record of the earlier logon-screen state: one subkey per value, lists of created keys and
// folders, and the kept-aside OEM background file.
#include "wallpaper/logon_screen_record.h"

#include "platform/file_reading.h"
#include "platform/replacing_file.h"

#include <windows.h>

#include <algorithm>

namespace orvanel {

namespace {

// Remembers what the logon settings were before Orvanel changed them, and puts them back. The
// record is a registry key with numbered subkeys, Value0 onwards, for the settings, and numbered
// texts for the created keys and folders. The Record methods must run before the matching change,
// because they read the live state, except for folders, which are listed once created. Restore
// undoes values, then files, then keys and folders, and deletes the record last, so the
// information is there for as long as it is needed.
constexpr char kOwnKey[] = "\\SOFTWARE\\Orvanel";
constexpr char kRecordKey[] = "\\SOFTWARE\\Orvanel\\LogonScreen";
constexpr char kCreatedKey[] = "CreatedKey";
constexpr char kCreatedFolder[] = "CreatedFolder";

// Opening through one helper keeps reads, writes and deletions in the same 64-bit view, whatever
// the process's own bitness.
RegistryHandle MachineKeys() {
    return RegistryHandle(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY);
}

// Copies the four bytes as they are stored; a value of another type or length gives 0, as does a
// missing one.
DWORD DwordOf(const RegistryValue& value) {
    DWORD result = 0;
    if (value.type == REG_DWORD && value.data.size() == 4) {
        std::copy(value.data.begin(), value.data.end(), reinterpret_cast<unsigned char*>(&result));
    }
    return result;
}

// A value read from the record's current key; an absent value reads as REG_NONE and no data.
RegistryValue Read(const RegistryHandle& key, const std::string& name) {
    RegistryValue value;
    key.ReadValue(name, value);
    return value;
}

// The keys above and at path (under HKEY_LOCAL_MACHINE, no leading "\") that do not exist yet,
// outermost first.
std::vector<std::string> MissingKeys(const std::string& path) {
    // Walks up from the full path until a key exists. If A exists but A\B does not, A\B\C yields
    // A\B and then A\B\C after the reversal.
    const RegistryHandle machine = MachineKeys();
    std::vector<std::string> missing;
    std::string at = path;
    while (!machine.KeyExists("\\" + at)) {
        missing.push_back(at);
        const std::string::size_type end = at.rfind('\\');
        // The outermost name has no parent left to try.
        if (end == std::string::npos) break;
        at.erase(end);
    }
    std::reverse(missing.begin(), missing.end());
    return missing;
}

std::string EntryName(std::size_t index) {
    return "Value" + std::to_string(index);
}

} // namespace

LogonScreenRecord::LogonScreenRecord(bool create) : record_(MachineKeys()) {
    exists_ = record_.OpenKey(kRecordKey, create);
}

// Reads prefix0, prefix1 and so on up to the first empty text, so the numbering must have no gaps;
// anything after a gap would be lost.
std::vector<std::string> LogonScreenRecord::Texts(const std::string& prefix) const {
    std::vector<std::string> texts;
    for (std::size_t i = 0;; ++i) {
        const std::string text = record_.ReadString(prefix + std::to_string(i));
        if (text.empty()) return texts;
        texts.push_back(text);
    }
}

// Appends at the first free number and skips duplicates. Several values in one missing key report
// that same key, which is listed once.
void LogonScreenRecord::AddText(const std::string& prefix, const std::string& text) {
    const std::vector<std::string> texts = Texts(prefix);
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) return;
    record_.WriteString(prefix + std::to_string(texts.size()), text);
}

// The loop looks for an entry with the same key and name, and when there is none it ends with
// index at the first free number.
void LogonScreenRecord::RecordValue(const MachineValue& value) {
    std::size_t index = 0;
    for (RegistryHandle entry = MachineKeys();
         entry.OpenKey(std::string(kRecordKey) + "\\" + EntryName(index), false); ++index) {
        if (entry.ReadString("Key") == value.key && entry.ReadString("Name") == value.name) return;
    }
    // Must run while the keys are still missing; once the value is written they could not be told
    // from keys that were there before.
    for (const std::string& key : MissingKeys(value.key))
        AddText(kCreatedKey, key);

    RegistryHandle target = MachineKeys();
    RegistryValue earlier;
    const bool existed =
        target.OpenKey("\\" + value.key, false) && target.ReadValue(value.name, earlier);
    RegistryHandle entry = MachineKeys();
    entry.OpenKey(std::string(kRecordKey) + "\\" + EntryName(index), true);
    entry.WriteDword("Existed", existed ? 1 : 0);
    // Type and data are stored apart, with the data as raw bytes, so a value of another type can
    // be rebuilt exactly.
    if (existed) {
        entry.WriteDword("Type", earlier.type);
        entry.WriteValue("Data", RegistryValue{REG_BINARY, earlier.data});
    }
    // What Orvanel writes is kept too, so that Restore can tell its own value from a later change.
    entry.WriteDword("WrittenType", value.written.type);
    entry.WriteValue("Written", RegistryValue{REG_BINARY, value.written.data});
    // Written last: an entry without them is not complete and is never restored from.
    entry.WriteString("Name", value.name);
    entry.WriteString("Key", value.key);
}

void LogonScreenRecord::RecordCreatedFolders(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders)
        AddText(kCreatedFolder, folder);
}

// A recorded File name means the first apply has been here, so a later one does not take Orvanel's
// picture for the original.
void LogonScreenRecord::RecordFile(const std::string& path, const std::string& keptAside) {
    if (!record_.ReadString("File").empty()) return;
    if (FileExists(path)) {
        const FileBytes earlier = ReadWholeFile(path);
        ReplaceFileAtomically(keptAside,
                              std::vector<unsigned char>(earlier.begin(), earlier.end()));
        record_.WriteString("KeptAside", keptAside);
    }
    // Written after the copy, so an interrupted attempt is made again. Without KeptAside it means
    // there was no earlier file.
    record_.WriteString("File", path);
}

// Goes through the entries by number and stops at the first one missing; an incomplete entry is
// skipped, not taken as the end.
void LogonScreenRecord::Restore(const std::string& ownPicture) {
    for (std::size_t index = 0;; ++index) {
        RegistryHandle entry = MachineKeys();
        if (!entry.OpenKey(std::string(kRecordKey) + "\\" + EntryName(index), false)) break;
        const std::string key = entry.ReadString("Key");
        const std::string name = entry.ReadString("Name");
        RegistryHandle target = MachineKeys();
        if (key.empty() || !target.OpenKey("\\" + key, false)) continue;
        const RegistryValue written{DwordOf(Read(entry, "WrittenType")),
                                    Read(entry, "Written").data};
        RegistryValue current;
        // A value someone changed since belongs to them now.
        if (!target.ReadValue(name, current) || !(current == written)) continue;
        // A value that did not exist before is deleted rather than set to something empty.
        if (DwordOf(Read(entry, "Existed")) != 0) {
            target.WriteValue(
                name, RegistryValue{DwordOf(Read(entry, "Type")), Read(entry, "Data").data});
        } else {
            target.DeleteValue(name);
        }
    }

    const std::string file = record_.ReadString("File");
    const std::string keptAside = record_.ReadString("KeptAside");
    // The file goes back only while it is still Orvanel's picture.
    if (!file.empty() && FileExists(file) && FileExists(ownPicture) &&
        ReadWholeFile(file) == ReadWholeFile(ownPicture)) {
        // With no earlier file kept, giving back the old state means removing the picture.
        if (keptAside.empty()) {
            ::DeleteFileA(file.c_str());
        } else {
            const FileBytes earlier = ReadWholeFile(keptAside);
            ReplaceFileAtomically(file, std::vector<unsigned char>(earlier.begin(), earlier.end()));
        }
    }
    // Both files go after the comparison that needs them and before the folders, which can be
    // removed only when empty.
    if (!keptAside.empty()) ::DeleteFileA(keptAside.c_str());
    ::DeleteFileA(ownPicture.c_str());

    std::vector<std::string> keys = Texts(kCreatedKey);
    // The list runs from outer to inner keys, so going backwards removes a child before its parent
    // is tested for emptiness.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        RegistryHandle created = MachineKeys();
        if (created.OpenKey("\\" + *key, false) && created.IsEmpty()) {
            created.CloseKey();
            created.DeleteKey("\\" + *key);
        }
    }
    std::vector<std::string> folders = Texts(kCreatedFolder);
    // Backwards for the same reason; RemoveDirectoryA fails on a folder that still has contents,
    // which leaves other files alone.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        ::RemoveDirectoryA(folder->c_str());
    }

    // Windows keeps a deleted key until its last handle is closed, so the record is closed first;
    // the check for an empty parent below relies on it being gone.
    record_.CloseKey();
    RegistryHandle own = MachineKeys();
    own.DeleteKey(kRecordKey);
    if (own.OpenKey(kOwnKey, false) && own.IsEmpty()) {
        own.CloseKey();
        own.DeleteKey(kOwnKey);
    }
    exists_ = false;
}

} // namespace orvanel

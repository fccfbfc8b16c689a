// The record of the earlier logon-screen state: one subkey per value, lists of created keys,
// created folders and set-aside pictures, the replaced OEM background file and its kept-aside
// original, and the digests of the pictures Orvanel wrote there.
#include "logon_screen/logon_screen_record.h"

#include "platform/file_reading.h"
#include "platform/system_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace orvanel {

namespace {

// Keeps the earlier state in one registry key: a numbered subkey for each changed value, numbered
// texts for the lists, single texts, and one binary value of picture digests. A state must be
// recorded before the change it describes, since RecordValue reads what the registry holds at that
// moment. The removal then finds each entry, acts on it and forgets it, and calls Delete last.
// Reads treat malformed data as absent, while failed deletions raise.
constexpr char kOwnKey[] = "\\SOFTWARE\\Orvanel";
constexpr char kRecordKey[] = "\\SOFTWARE\\Orvanel\\LogonScreen";
constexpr char kEntryPrefix[] = "Value";
constexpr char kWrittenPictures[] = "WrittenPicture";

// The number after prefix in name ("Value12" gives 12); none when name is not prefix+digits.
std::optional<unsigned long> IndexIn(const std::string& name, const std::string& prefix) {
    // At most nine digits are taken, so the index, and the one after it that NextName forms, fit
    // in 32 bits.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
        name.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    unsigned long index = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        index = index * 10 + static_cast<unsigned long>(name[i] - '0');
    }
    return index;
}

// The next free name prefix+N among names.
std::string NextName(const std::vector<std::string>& names, const std::string& prefix) {
    unsigned long next = 0;
    for (const std::string& name : names) {
        // Counts on from the highest number and leaves gaps unfilled: Value0 and Value2 give
        // Value3, and no names at all give Value0.
        if (const auto index = IndexIn(name, prefix)) next = std::max(next, *index + 1);
    }
    return prefix + std::to_string(next);
}

// A REG_SZ value's text; none for an absent value or one of another type.
std::optional<std::string> TextOf(const RegistryHandle& key, const std::string& name) {
    RegistryValue value;
    if (!key.ReadValue(name, value) || value.type != REG_SZ) return std::nullopt;
    // The text ends at the first NUL, or at the end of the data when it was stored without one.
    const auto end = std::find(value.data.begin(), value.data.end(), '\0');
    return std::string(value.data.begin(), end);
}

// The types a value of the logon screens' keys may have held before: the data types, never a
// registry link.
bool IsDataType(DWORD type) {
    // The type is read back from the record and later written to a system key, so numbers above
    // REG_QWORD are refused as well.
    return type <= REG_QWORD && type != REG_LINK;
}

// A key's full name, for the errors: path is one of the record's, from the root.
std::string FullKeyName(const std::string& path) {
    return "HKEY_LOCAL_MACHINE" + path;
}

std::string EntryPath(const std::string& entry) {
    return std::string(kRecordKey) + "\\" + entry;
}

// Orvanel's key and the record are used only while they are no links (record is opened without
// following any) and only SYSTEM and the administrators own them and may change them.
void CheckOwnKeys(const RegistryHandle& record) {
    record.CheckOwnKey(FullKeyName(kRecordKey));
    RegistryHandle own = MachineKeys();
    if (!own.OpenOwnKey(kOwnKey, FullKeyName(kOwnKey))) throw WriteFailure(kOwnKey + 1);
    own.CheckOwnKey(FullKeyName(kOwnKey));
}

} // namespace

std::optional<LogonScreenRecord> LogonScreenRecord::Open() {
    RegistryHandle record = MachineKeys();
    if (!record.OpenOwnKey(kRecordKey, FullKeyName(kRecordKey))) return std::nullopt;
    CheckOwnKeys(record);
    return LogonScreenRecord(std::move(record));
}

bool LogonScreenRecord::Exists() {
    return MachineKeys().KeyExists(kRecordKey);
}

LogonScreenRecord LogonScreenRecord::Create() {
    RegistryHandle record = MachineKeys();
    // Without the right to keep a record, the settings cannot be written either.
    if (!record.CreateOwnKey(kRecordKey, FullKeyName(kRecordKey)))
        throw WriteFailure("LogonScreen");
    CheckOwnKeys(record);
    return LogonScreenRecord(std::move(record));
}

void LogonScreenRecord::RecordValue(const MachineValue& value) {
    if (FindValue(value)) return;
    RegistryHandle target = MachineKeys();
    RegistryValue earlier;
    const bool existed =
        target.OpenKey("\\" + value.key, false) && target.ReadValue(value.name, earlier);
    RegistryHandle entry = MachineKeys();
    if (!entry.OpenOwnKey(kRecordKey, FullKeyName(kRecordKey))) throw WriteFailure(value.name);
    const std::string name = NextName(entry.SubkeyNames(), kEntryPrefix);
    if (!entry.CreateOwnKey(name, FullKeyName(EntryPath(name)))) throw WriteFailure(value.name);
    entry.WriteDword("Existed", existed ? 1 : 0);
    if (existed) {
        entry.WriteDword("Type", earlier.type);
        entry.WriteValue("Data", RegistryValue{REG_BINARY, earlier.data});
    }
    // Written last: an entry without them is not complete and is never restored from.
    entry.WriteString("Name", value.name);
    entry.WriteString("Key", value.key);
}

std::optional<RecordedValue> LogonScreenRecord::FindValue(const MachineValue& value) const {
    for (const std::string& name : record_.SubkeyNames()) {
        if (!IndexIn(name, kEntryPrefix)) continue;
        RegistryHandle entry = MachineKeys();
        if (!entry.OpenOwnKey(EntryPath(name), FullKeyName(EntryPath(name)))) continue;
        const std::optional<std::string> key = TextOf(entry, "Key");
        const std::optional<std::string> valueName = TextOf(entry, "Name");
        if (!key || !valueName || !SameNameIgnoringCase(*key, value.key) ||
            !SameNameIgnoringCase(*valueName, value.name)) {
            continue;
        }
        const std::optional<DWORD> existed = entry.ReadDword("Existed");
        if (!existed || *existed > 1) return std::nullopt;
        RecordedValue recorded{name, *existed == 1, {}};
        if (recorded.existed) {
            const std::optional<DWORD> type = entry.ReadDword("Type");
            RegistryValue data;
            if (!type || !IsDataType(*type) || !entry.ReadValue("Data", data) ||
                data.type != REG_BINARY) {
                return std::nullopt;
            }
            recorded.earlier = RegistryValue{*type, std::move(data.data)};
        }
        return recorded;
    }
    return std::nullopt;
}

void LogonScreenRecord::AddToList(const char* list, const std::string& text) {
    for (const RecordedText& listed : List(list)) {
        if (SameNameIgnoringCase(listed.text, text)) return;
    }
    record_.WriteString(NextName(record_.ValueNames(), list), text);
}

// The texts are copies, so a caller may forget entries while it walks through them.
std::vector<RecordedText> LogonScreenRecord::List(const char* list) const {
    std::vector<RecordedText> texts;
    for (const std::string& name : record_.ValueNames()) {
        if (!IndexIn(name, list)) continue;
        const std::optional<std::string> text = TextOf(record_, name);
        if (text && !text->empty()) texts.push_back(RecordedText{name, *text});
    }
    return texts;
}

bool LogonScreenRecord::MadeOwnFolder() const {
    for (const RecordedText& listed : List(kCreatedFolders)) {
        if (SameNameIgnoringCase(listed.text, OwnFolder())) return true;
    }
    return false;
}

std::string LogonScreenRecord::Text(const char* name) const {
    return TextOf(record_, name).value_or(std::string());
}

void LogonScreenRecord::SetText(const char* name, const std::string& text) {
    record_.WriteString(name, text);
}

// The digests lie end to end in one value, eight bytes each in the machine's byte order, so three
// pictures take 24 bytes. A value of another type is replaced by a new list.
void LogonScreenRecord::AddWrittenPicture(std::uint64_t digest) {
    if (HoldsWrittenPicture(digest)) return;
    RegistryValue digests;
    if (!record_.ReadValue(kWrittenPictures, digests) || digests.type != REG_BINARY) {
        digests = RegistryValue{REG_BINARY, {}};
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(&digest);
    digests.data.insert(digests.data.end(), bytes, bytes + sizeof digest);
    record_.WriteValue(kWrittenPictures, digests);
}

bool LogonScreenRecord::HoldsWrittenPicture(std::uint64_t digest) const {
    RegistryValue digests;
    if (!record_.ReadValue(kWrittenPictures, digests) || digests.type != REG_BINARY) return false;
    // Whole digests only: in 20 bytes the places 0 and 8 are compared and the last four bytes are
    // left out.
    for (std::size_t at = 0; at + sizeof digest <= digests.data.size(); at += sizeof digest) {
        if (std::memcmp(digests.data.data() + at, &digest, sizeof digest) == 0) return true;
    }
    return false;
}

void LogonScreenRecord::Forget(const RecordedValue& value) {
    RegistryHandle record = MachineKeys();
    const std::string path = EntryPath(value.entry);
    if (!record.DeleteOwnKey(path, FullKeyName(path))) throw DeleteFailure(value.entry);
}

void LogonScreenRecord::Forget(const RecordedText& text) {
    if (!record_.DeleteValue(text.valueName)) throw DeleteFailure(text.valueName);
}

void LogonScreenRecord::Forget(const char* name) {
    RegistryValue present;
    // An absent text is no failure: the removal forgets the OEM background's texts whether or not
    // they were ever set.
    if (record_.ReadValue(name, present) && !record_.DeleteValue(name)) {
        throw DeleteFailure(name);
    }
}

void LogonScreenRecord::Delete() {
    RegistryHandle own = MachineKeys();
    // Entries no step took (malformed, or naming what Orvanel never sets) go one by one; a key of
    // another shape keeps the record, which then cannot be deleted.
    for (const std::string& name : record_.SubkeyNames()) {
        if (!IndexIn(name, kEntryPrefix)) continue;
        if (!own.DeleteOwnKey(EntryPath(name), FullKeyName(EntryPath(name)))) {
            throw DeleteFailure(name);
        }
    }
    record_.CloseKey();
    if (!own.DeleteOwnKey(kRecordKey, FullKeyName(kRecordKey))) throw DeleteFailure(kRecordKey + 1);
    if (own.OpenOwnKey(kOwnKey, FullKeyName(kOwnKey)) && own.IsEmpty()) {
        own.CloseKey();
        if (!own.DeleteOwnKey(kOwnKey, FullKeyName(kOwnKey))) throw DeleteFailure(kOwnKey + 1);
    }
}

// Records store these digests, so a change to the constants or the order of steps would leave
// pictures already recorded unrecognised. The product wraps at 64 bits by design, and a size of 0
// gives the starting number.
std::uint64_t PictureDigest(const unsigned char* bytes, std::size_t size) {
    // FNV-1a, 64 bits: the folder is the administrators' own, so no one can plant a collision.
    std::uint64_t digest = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        digest = (digest ^ bytes[i]) * 0x100000001B3ull;
    }
    return digest;
}

// The digest is tried first, and only without a match are the bytes compared with Orvanel's own
// picture file. That second test needs the file to be still there, which is why the removal
// restores the OEM background before it deletes the own picture.
bool IsOrvanelsOemPicture(const LogonScreenRecord& record, const FileBytes& picture) {
    if (record.HoldsWrittenPicture(PictureDigest(picture.data.get(), picture.size))) return true;
    if (!FileExists(OwnPicturePath())) return false;
    return ReadPlainFile(OwnPicturePath()) == picture;
}

} // namespace orvanel

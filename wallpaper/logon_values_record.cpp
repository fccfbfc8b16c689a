// The logon values' transaction: the journal of a change under way, and the record of the
// administrator's values. A state is kept as three values, <prefix>Type, <prefix>Data and
// <prefix>Exists; Exists goes first and is written last, so a state half kept is never read.
#include "wallpaper/logon_values_record.h"

#include "platform/system_folders.h"

#include <windows.h>

#include <array>
#include <cstring>

namespace orvanel {

namespace {

constexpr char kOwnKey[] = "\\SOFTWARE\\Orvanel";
constexpr char kRecordKey[] = "\\SOFTWARE\\Orvanel\\LogonDesktop";
constexpr char kJournalKey[] = "\\SOFTWARE\\Orvanel\\LogonDesktopJournal";
constexpr char kLogonDesktopKey[] = "\\.DEFAULT\\Control Panel\\Desktop";
// The journal is whole, and its changes may have begun, once this value is there.
constexpr char kWhole[] = "Whole";

// A key's own name, for the registry's errors.
const char* LeafOf(const char* key) {
    return std::strrchr(key, '\\') + 1;
}

// The values a change may name, in the order they are written.
constexpr std::array<const char*, 5> kLogonValueNames = {
    "WallpaperStyle", "TileWallpaper", "Wallpaper", "WallpaperOriginX", "WallpaperOriginY"};

// The record's and the journal's prefixes of a value's states.
std::string Original(const std::string& name) {
    return name + ".Original";
}
std::string Last(const std::string& name) {
    return name + ".Last";
}
std::string Before(const std::string& name) {
    return name + ".Before";
}

// HKEY_LOCAL_MACHINE as the machine itself sees it, also from this 32-bit program.
RegistryHandle MachineKeys() {
    return RegistryHandle(HKEY_LOCAL_MACHINE, RunsUnderWow64() ? KEY_WOW64_64KEY : 0);
}

// A kept state; none when it is not whole or malformed (never a registry link).
std::optional<ValueState> KeptState(const RegistryHandle& key, const std::string& prefix) {
    const std::optional<DWORD> exists = key.ReadDword(prefix + "Exists");
    if (!exists || *exists > 1) return std::nullopt;
    if (*exists == 0) return ValueState();
    const std::optional<DWORD> type = key.ReadDword(prefix + "Type");
    RegistryValue data;
    if (!type || *type > REG_QWORD || *type == REG_LINK || !key.ReadValue(prefix + "Data", data) ||
        data.type != REG_BINARY) {
        return std::nullopt;
    }
    return ValueState(RegistryValue{*type, std::move(data.data)});
}

void ForgetValue(RegistryHandle& key, const std::string& name) {
    RegistryValue present;
    if (key.ReadValue(name, present) && !key.DeleteValue(name)) throw DeleteFailure(name);
}

void KeepState(RegistryHandle& key, const std::string& prefix, const ValueState& state) {
    ForgetValue(key, prefix + "Exists");
    if (state) {
        key.WriteDword(prefix + "Type", state->type);
        key.WriteValue(prefix + "Data", RegistryValue{REG_BINARY, state->data});
    }
    key.WriteDword(prefix + "Exists", state ? 1 : 0);
}

void ForgetState(RegistryHandle& key, const std::string& prefix) {
    for (const char* part : {"Exists", "Type", "Data"})
        ForgetValue(key, prefix + part);
}

// A logon value's state, its texts in UTF-16 (paths exactly as stored).
ValueState StateOf(const RegistryHandle& logon, const std::string& name) {
    RegistryValue value;
    if (!logon.ReadWideValue(name, value)) return std::nullopt;
    return value;
}

void PutState(RegistryHandle& logon, const std::string& name, const ValueState& state) {
    if (state) {
        logon.WriteWideValue(name, *state);
    } else {
        ForgetValue(logon, name);
    }
}

// The logon desktop key with full access; a key that cannot be had fails as its first write.
RegistryHandle LogonDesktop(const std::string& firstName) {
    RegistryHandle logon(HKEY_USERS);
    if (!logon.OpenKey(kLogonDesktopKey, true)) throw WriteFailure(firstName);
    return logon;
}

std::string FullKeyName(const char* path) {
    return std::string("HKEY_LOCAL_MACHINE") + path;
}

// Orvanel's key and the key at path in it are used only while they are no links and only SYSTEM
// and the administrators own them and may change them.
void CheckOwnKeys(const RegistryHandle& key, const char* path) {
    key.CheckOwnKey(FullKeyName(path));
    RegistryHandle own = MachineKeys();
    if (!own.OpenOwnKey(kOwnKey, FullKeyName(kOwnKey))) throw WriteFailure(LeafOf(kOwnKey));
    own.CheckOwnKey(FullKeyName(kOwnKey));
}

// The key of Orvanel's own at path; none when it is not there.
std::optional<RegistryHandle> OpenOwn(const char* path) {
    RegistryHandle key = MachineKeys();
    if (!key.OpenOwnKey(path, FullKeyName(path))) return std::nullopt;
    CheckOwnKeys(key, path);
    return key;
}

RegistryHandle CreateOwn(const char* path) {
    RegistryHandle key = MachineKeys();
    if (!key.CreateOwnKey(path, FullKeyName(path))) throw WriteFailure(LeafOf(path));
    CheckOwnKeys(key, path);
    return key;
}

void DeleteOwn(const char* path) {
    RegistryHandle machine = MachineKeys();
    if (machine.KeyExists(path) && !machine.DeleteOwnKey(path, FullKeyName(path))) {
        throw DeleteFailure(LeafOf(path));
    }
}

void DeleteEmptyOwnKey() {
    RegistryHandle own = MachineKeys();
    if (own.OpenOwnKey(kOwnKey, FullKeyName(kOwnKey)) && own.IsEmpty()) {
        own.CloseKey();
        DeleteOwn(kOwnKey);
    }
}

// Puts each value a whole journal names back as the journal found it, noted as what Orvanel
// last left there, then drops the journal. A journal that is not whole changed nothing yet.
void UndoJournal(RegistryHandle& logon) {
    std::optional<RegistryHandle> journal = OpenOwn(kJournalKey);
    if (!journal) return;
    if (journal->ReadDword(kWhole) == std::optional<DWORD>(1)) {
        std::optional<RegistryHandle> record = OpenOwn(kRecordKey);
        for (const char* name : kLogonValueNames) {
            const std::optional<ValueState> before = KeptState(*journal, Before(name));
            if (!before) continue;
            PutState(logon, name, *before);
            if (record && KeptState(*record, Original(name)))
                KeepState(*record, Last(name), *before);
        }
    }
    journal.reset();
    DeleteOwn(kJournalKey);
}

} // namespace

LogonValuesChange::LogonValuesChange(const std::vector<LogonValueChange>& changes)
    : changes_(changes) {
    if (changes_.empty()) return;
    RegistryHandle logon = LogonDesktop(changes_.front().name);
    // Without the right to keep a record, the values cannot be written either.
    RegistryHandle record = CreateOwn(kRecordKey);
    UndoJournal(logon);
    for (const LogonValueChange& change : changes_) {
        if (!KeptState(record, Original(change.name))) {
            KeepState(record, Original(change.name), StateOf(logon, change.name));
            firstRecorded_.push_back(change.name);
        }
    }
    RegistryHandle journal = CreateOwn(kJournalKey);
    for (const LogonValueChange& change : changes_)
        KeepState(journal, Before(change.name), StateOf(logon, change.name));
    journal.WriteDword(kWhole, 1);
    open_ = true;
    try {
        for (const LogonValueChange& change : changes_)
            PutState(logon, change.name, change.after);
    } catch (...) {
        // A transaction that never finished its making has no destructor to undo it.
        Undo();
        throw;
    }
}

LogonValuesChange::~LogonValuesChange() {
    Undo();
}

void LogonValuesChange::Commit() {
    if (!open_) return;
    RegistryHandle record = CreateOwn(kRecordKey);
    for (const LogonValueChange& change : changes_)
        KeepState(record, Last(change.name), change.after);
    DeleteOwn(kJournalKey);
    open_ = false;
}

void LogonValuesChange::Undo() noexcept {
    if (!open_) return;
    open_ = false;
    // The first error is the one to tell; a journal that cannot be undone now waits for the next
    // run.
    try {
        RegistryHandle logon = LogonDesktop(changes_.front().name);
        UndoJournal(logon);
        // What this run found first was never changed by Orvanel after all.
        RegistryHandle record = CreateOwn(kRecordKey);
        for (const std::string& name : firstRecorded_) {
            ForgetState(record, Original(name));
            ForgetState(record, Last(name));
        }
        const bool empty = record.IsEmpty();
        record.CloseKey();
        if (empty) {
            DeleteOwn(kRecordKey);
            DeleteEmptyOwnKey();
        }
    } catch (const std::exception&) {
    }
}

void ChangeLogonValues(const std::vector<LogonValueChange>& changes) {
    LogonValuesChange(changes).Commit();
}

void FinishUnfinishedLogonValues() {
    RegistryHandle journal = MachineKeys();
    if (!journal.KeyExists(kJournalKey)) return;
    RegistryHandle logon = LogonDesktop(kLogonValueNames.front());
    UndoJournal(logon);
}

void CheckLogonValuesRestorable() {
    const RegistryHandle machine = MachineKeys();
    if (!machine.KeyExists(kRecordKey) && !machine.KeyExists(kJournalKey)) return;
    LogonDesktop(kLogonValueNames.front());
    for (const char* key : {kRecordKey, kJournalKey}) {
        if (machine.KeyExists(key) && !OpenOwn(key)) throw WriteFailure(LeafOf(key));
    }
}

void RestoreLogonValues() {
    FinishUnfinishedLogonValues();
    std::optional<RegistryHandle> record = OpenOwn(kRecordKey);
    if (!record) return;
    RegistryHandle logon = LogonDesktop(kLogonValueNames.front());
    for (const char* name : kLogonValueNames) {
        const std::optional<ValueState> original = KeptState(*record, Original(name));
        const std::optional<ValueState> last = KeptState(*record, Last(name));
        // A value someone changed since Orvanel last wrote it is theirs now.
        if (original && last && StateOf(logon, name) == *last) PutState(logon, name, *original);
        // Once back, the value is no longer Orvanel's: a later run never puts it back again.
        ForgetState(*record, Original(name));
        ForgetState(*record, Last(name));
    }
    record.reset();
    DeleteOwn(kRecordKey);
    DeleteEmptyOwnKey();
}

} // namespace orvanel

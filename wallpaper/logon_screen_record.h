// What the newer logon screens' settings held before Orvanel first changed them, kept under
// HKEY_LOCAL_MACHINE\SOFTWARE\Orvanel\LogonScreen in the 64-bit view, so that removal can give
// it back.
#pragma once

#include "platform/registry.h"

#include <string>
#include <vector>

namespace orvanel {

// A machine value Orvanel sets: its key under HKEY_LOCAL_MACHINE, its name and what is written.
struct MachineValue {
    std::string key;
    std::string name;
    RegistryValue written;
};

class LogonScreenRecord {
public:
    // Opens the record, creating it when create is set; Exists() tells whether there is one.
    explicit LogonScreenRecord(bool create);

    bool Exists() const { return exists_; }

    // Records value's earlier state and the keys its writing will create, unless the record
    // already holds them: a later apply never replaces what the first one found.
    void RecordValue(const MachineValue& value);
    // Records folders Orvanel created, to be removed again when they are empty.
    void RecordCreatedFolders(const std::vector<std::string>& folders);
    // Keeps aside the file at path (when there is one) in keptAside, once.
    void RecordFile(const std::string& path, const std::string& keptAside);

    // Puts back every recorded value that still holds what Orvanel wrote, and the kept-aside
    // file when the file at its place is still ownPicture's copy; then deletes the keys and
    // folders Orvanel created when they are empty, and the record.
    void Restore(const std::string& ownPicture);

private:
    std::vector<std::string> Texts(const std::string& prefix) const;
    void AddText(const std::string& prefix, const std::string& text);

    RegistryHandle record_;
    bool exists_ = false;
};

} // namespace orvanel

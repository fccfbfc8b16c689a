// Saves a registry key's values when a test starts and puts them back when it ends.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::test {

// Direct access to values and keys, bypassing the code under test. view is 0 for the process's
// own registry view, or KEY_WOW64_64KEY / KEY_WOW64_32KEY for a machine key's given view.
void SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                 const void* data, DWORD size, REGSAM view = 0);
void SetStringValue(HKEY root, const std::string& path, const std::string& name,
                    const std::string& text);
// Deletes the value; a missing key has nothing to delete and is not made.
void DeleteRawValue(HKEY root, const std::string& path, const std::string& name, REGSAM view = 0);
// Deletes the key with all its subkeys; a missing key is no failure.
void DeleteKeyTree(HKEY root, const std::string& path, REGSAM view = 0);
// Reading asks for read access only and creates nothing, so that a key whose full access was
// taken away (ReadOnlyKey) reads as well.
bool KeyExists(HKEY root, const std::string& path, REGSAM view = 0);

struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool operator==(const RawValue& other) const {
        return type == other.type && data == other.data;
    }
};
// Every value of the key by name; nothing when there is no such key.
std::optional<std::map<std::string, RawValue>> AllValues(HKEY root, const std::string& path,
                                                         REGSAM view = 0);
// The value's text (REG_SZ); "<absent>" when the key has no such value, "<no key>" when there is
// no such key, "<type N>" for a value of another type.
std::string StringValue(HKEY root, const std::string& path, const std::string& name);
// The same read in UTF-16 (RegQueryValueExW), as stored; the value's name is ASCII.
std::wstring WideStringValue(HKEY root, const std::string& path, const std::string& name);

class RegistrySnapshot {
public:
    // Saves every value of root\path (creating the key when it is missing).
    RegistrySnapshot(HKEY root, std::string path);
    // Deletes what the test added and restores what it changed or deleted.
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

private:
    HKEY root_;
    std::string path_;
    std::map<std::string, RawValue> saved_;
};

// HKEY_USERS\.DEFAULT\Control Panel\Desktop, the logon desktop key.
constexpr char kLogonDesktopKey[] = ".DEFAULT\\Control Panel\\Desktop";

} // namespace orvanel::test

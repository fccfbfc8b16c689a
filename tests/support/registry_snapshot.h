// Saves a registry key's values when a test starts and puts them back when it ends.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace orvanel::test {

class RegistrySnapshot {
public:
    // Saves every value of root\path (creating the key when it is missing).
    RegistrySnapshot(HKEY root, std::string path);
    // Deletes what the test added and restores what it changed or deleted.
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

private:
    struct Value {
        DWORD type;
        std::vector<BYTE> data;
    };
    std::map<std::string, Value> ReadAll() const;

    HKEY root_;
    std::string path_;
    std::map<std::string, Value> saved_;
};

// Direct access to a value, bypassing the code under test.
void SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                 const void* data, DWORD size);
void SetStringValue(HKEY root, const std::string& path, const std::string& name,
                    const std::string& text);
void DeleteRawValue(HKEY root, const std::string& path, const std::string& name);
// Reading asks for read access only and creates nothing, so that a key whose full access was
// taken away (ReadOnlyKey) reads as well.
bool KeyExists(HKEY root, const std::string& path);
// The value's text (REG_SZ); "<absent>" when the key has no such value, "<no key>" when there is
// no such key, "<type N>" for a value of another type.
std::string StringValue(HKEY root, const std::string& path, const std::string& name);

// HKEY_USERS\.DEFAULT\Control Panel\Desktop, the logon desktop key.
constexpr char kLogonDesktopKey[] = ".DEFAULT\\Control Panel\\Desktop";

} // namespace orvanel::test

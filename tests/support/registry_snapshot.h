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
// The value's text (REG_SZ) or "<absent>" when there is no such value; "<type N>" for other types.
std::string StringValue(HKEY root, const std::string& path, const std::string& name);

// HKEY_USERS\.DEFAULT\Control Panel\Desktop, the logon desktop key.
constexpr char kLogonDesktopKey[] = ".DEFAULT\\Control Panel\\Desktop";

} // namespace orvanel::test

// Saves a registry key's values when a test starts and puts them back when it ends.
#include "support/registry_snapshot.h"

#include "platform/handles.h"

#include <stdexcept>

namespace orvanel::test {

namespace {

RegCloseKeyOnExit OpenForTest(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open " + path);
    }
    return RegCloseKeyOnExit(key);
}

// The key opened for reading; an empty owner when it cannot be opened.
RegCloseKeyOnExit OpenForReading(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    return RegCloseKeyOnExit(key);
}

} // namespace

RegistrySnapshot::RegistrySnapshot(HKEY root, std::string path)
    : root_(root), path_(std::move(path)), saved_(ReadAll()) {}

RegistrySnapshot::~RegistrySnapshot() {
    RegCloseKeyOnExit key = OpenForTest(root_, path_);
    for (const auto& [name, value] : ReadAll()) {
        if (!saved_.count(name)) ::RegDeleteValueA(key.Get(), name.c_str());
    }
    for (const auto& [name, value] : saved_) {
        ::RegSetValueExA(key.Get(), name.c_str(), 0, value.type, value.data.data(),
                         static_cast<DWORD>(value.data.size()));
    }
}

std::map<std::string, RegistrySnapshot::Value> RegistrySnapshot::ReadAll() const {
    RegCloseKeyOnExit key = OpenForTest(root_, path_);
    std::map<std::string, Value> values;
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD size = 0;
        if (::RegEnumValueA(key.Get(), index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            break;
        }
        Value value{type, std::vector<BYTE>(size)};
        ::RegQueryValueExA(key.Get(), name, nullptr, &type, value.data.data(), &size);
        value.data.resize(size);
        values[name] = std::move(value);
    }
    return values;
}

void SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                 const void* data, DWORD size) {
    RegCloseKeyOnExit key = OpenForTest(root, path);
    ::RegSetValueExA(key.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

void SetStringValue(HKEY root, const std::string& path, const std::string& name,
                    const std::string& text) {
    SetRawValue(root, path, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

void DeleteRawValue(HKEY root, const std::string& path, const std::string& name) {
    RegCloseKeyOnExit key = OpenForTest(root, path);
    ::RegDeleteValueA(key.Get(), name.c_str());
}

bool KeyExists(HKEY root, const std::string& path) {
    return static_cast<bool>(OpenForReading(root, path));
}

std::string StringValue(HKEY root, const std::string& path, const std::string& name) {
    const RegCloseKeyOnExit key = OpenForReading(root, path);
    if (!key) return "<no key>";
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return "<absent>";
    }
    if (type != REG_SZ) return "<type " + std::to_string(type) + ">";
    std::string text(size, '\0');
    ::RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]),
                       &size);
    text.resize(size);
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

} // namespace orvanel::test

// Saves a registry key's values when a test starts and puts them back when it ends.
#include "support/registry_snapshot.h"

#include "platform/handles.h"
#include "platform/system_function.h"

#include <stdexcept>

namespace orvanel::test {

namespace {

// Reads, writes and deletes registry values directly, and restores a key's values around a test.
// Writing goes through OpenForTest, which creates a missing key and asks for full access; reading
// and deleting a value open existing keys only, with no more access than they need.
// RegistrySnapshot copies the values with AllValues when it is made. Its destructor deletes the
// names that are not in the copy and then writes the copy back; subkeys are not part of it.
RegCloseKeyOnExit OpenForTest(HKEY root, const std::string& path, REGSAM view = 0) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open " + path);
    }
    return RegCloseKeyOnExit(key);
}

// The existing key opened with access; an empty owner when it cannot be opened.
RegCloseKeyOnExit OpenExisting(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return {};
    return RegCloseKeyOnExit(key);
}

RegCloseKeyOnExit OpenForReading(HKEY root, const std::string& path, REGSAM view = 0) {
    return OpenExisting(root, path, KEY_READ | view);
}

} // namespace

RegistrySnapshot::RegistrySnapshot(HKEY root, std::string path)
    : root_(root), path_(std::move(path)) {
    // Creates the key when it is missing, so that AllValues finds one and its result can be
    // dereferenced in the next line. The returned handle is closed at once.
    OpenForTest(root_, path_);
    saved_ = *AllValues(root_, path_);
}

RegistrySnapshot::~RegistrySnapshot() {
    RegCloseKeyOnExit key = OpenForTest(root_, path_);
    // The loop walks a finished map, not the live key, so deleting values does not shift an
    // enumeration under way. When the key cannot be read, saved_ stands in for its values and
    // nothing counts as added.
    for (const auto& [name, value] : AllValues(root_, path_).value_or(saved_)) {
        if (!saved_.count(name)) ::RegDeleteValueA(key.Get(), name.c_str());
    }
    // Every saved value is written, changed or not, which also brings back those the test deleted.
    for (const auto& [name, value] : saved_) {
        ::RegSetValueExA(key.Get(), name.c_str(), 0, value.type, value.data.data(),
                         static_cast<DWORD>(value.data.size()));
    }
}

std::optional<std::map<std::string, RawValue>> AllValues(HKEY root, const std::string& path,
                                                         REGSAM view) {
    const RegCloseKeyOnExit key = OpenForReading(root, path, view);
    if (!key) return std::nullopt;
    std::map<std::string, RawValue> values;
    // Runs until the enumeration fails, as it does past the last value; a key without values gives
    // an empty map, unlike a missing key, which gives nullopt.
    for (DWORD index = 0;; ++index) {
        char name[16384];
        // The call takes the buffer's size here and replaces it with the name's length, so it has
        // to be set again for each value.
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD size = 0;
        if (::RegEnumValueA(key.Get(), index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            break;
        }
        // The enumeration gave only the type and size; the data is fetched by name into a buffer
        // of that size.
        RawValue value{type, std::vector<BYTE>(size)};
        ::RegQueryValueExA(key.Get(), name, nullptr, &type, value.data.data(), &size);
        value.data.resize(size);
        values[name] = std::move(value);
    }
    return values;
}

void SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                 const void* data, DWORD size, REGSAM view) {
    RegCloseKeyOnExit key = OpenForTest(root, path, view);
    ::RegSetValueExA(key.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

void SetStringValue(HKEY root, const std::string& path, const std::string& name,
                    const std::string& text) {
    // The stored size includes the terminating null, so "abc" is written as 4 bytes.
    SetRawValue(root, path, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

void DeleteRawValue(HKEY root, const std::string& path, const std::string& name, REGSAM view) {
    // Asks only for the right to set values, which is what deleting one needs.
    const RegCloseKeyOnExit key = OpenExisting(root, path, KEY_SET_VALUE | view);
    if (key) ::RegDeleteValueA(key.Get(), name.c_str());
}

void DeleteKeyTree(HKEY root, const std::string& path, REGSAM view) {
    std::vector<std::string> children;
    {
        const RegCloseKeyOnExit key = OpenForReading(root, path, view);
        if (!key) return;
        char name[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = sizeof name;
            if (::RegEnumKeyExA(key.Get(), index, name, &length, nullptr, nullptr, nullptr,
                                nullptr) != ERROR_SUCCESS) {
                break;
            }
            children.emplace_back(name, length);
        }
    }
    for (const std::string& child : children)
        DeleteKeyTree(root, path + "\\" + child, view);
    // RegDeleteKeyExA, which names the view, is missing before XP x64.
    const auto deleteKeyEx =
        SystemFunction<LONG WINAPI(HKEY, LPCSTR, REGSAM, DWORD)>("advapi32.dll", "RegDeleteKeyExA");
    if (deleteKeyEx)
        deleteKeyEx(root, path.c_str(), view, 0);
    else
        ::RegDeleteKeyA(root, path.c_str());
}

bool KeyExists(HKEY root, const std::string& path, REGSAM view) {
    return static_cast<bool>(OpenForReading(root, path, view));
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
    // The first query asks for type and size without data, so a value of another type is reported
    // unread; a REG_DWORD gives "<type 4>".
    if (type != REG_SZ) return "<type " + std::to_string(type) + ">";
    std::string text(size, '\0');
    ::RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]),
                       &size);
    text.resize(size);
    // The size of a string value normally counts its terminating null, but the registry does not
    // enforce one. Dropping all nulls at the end gives "abc" whether 3, 4 or 5 bytes were stored.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

std::wstring WideStringValue(HKEY root, const std::string& path, const std::string& name) {
    const RegCloseKeyOnExit key = OpenForReading(root, path);
    if (!key) return L"<no key>";
    const std::wstring wideName(name.begin(), name.end());
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return L"<absent>";
    }
    if (type != REG_SZ) return L"<type " + std::to_wstring(type) + L">";
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    ::RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(&text[0]), &size);
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

} // namespace orvanel::test

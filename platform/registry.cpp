// The registry handle on advapi32: path rules, text values, recursive key deletion.
#include "platform/registry.h"
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"

#include "platform/ansi_path.h"
#include "platform/ansi_text.h"
#include "platform/errors.h"
#include "platform/own_place_security.h"
#include "platform/system_function.h"
#include "platform/system_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvanel {

namespace {

// Expandable strings count as text because ReadString returns them unexpanded; REG_MULTI_SZ does
// not, so ReadString raises for it.
bool IsText(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// One query's result. With no bytes the type still tells what is stored, since QueryValue fills it
// even for a value without data.
struct ValueData {
    DWORD type = REG_NONE;
    std::vector<char> bytes;
};

// Reads a value's type and data, asking for the size first and again when the value grows in
// between; the status of the last query.
LONG QueryValue(HKEY key, const std::string& name, ValueData& value) {
    DWORD size = 0;
    LONG status = ::RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size);
    value.bytes.clear();
    // A value without data skips the loop and reports success with no bytes, so callers must tell
    // an absent value by ERROR_FILE_NOT_FOUND, not by emptiness.
    while (status == ERROR_SUCCESS && size > 0) {
        value.bytes.assign(size, '\0');
        // The call overwrites this with the size it found, so size keeps the buffer's length for
        // the next round.
        DWORD received = size;
        status = ::RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                                    reinterpret_cast<BYTE*>(value.bytes.data()), &received);
        if (status == ERROR_MORE_DATA) {
            // At least doubling keeps a value that is still growing from forcing many rounds: from
            // 10 bytes, a value now needing 15 gets 20, one needing 50 gets 50.
            size = std::max(received, size * 2);
            // The loop runs only while the status is success, so this failure has to be cleared
            // before asking again.
            status = ERROR_SUCCESS;
            continue;
        }
        // The value may have shrunk since its size was asked; without this the zero filling would
        // pass for data. After a failure nothing half read is left.
        value.bytes.resize(status == ERROR_SUCCESS ? received : 0);
        break;
    }
    return status;
}

// RegDeleteKeyExA where advapi32 has it (XP x64 and later), to delete in a chosen view;
// RegDeleteKeyA otherwise, where there is only one view.
LONG DeleteOneKey(HKEY parent, const std::string& name, REGSAM view) {
    static const auto deleteKeyEx =
        SystemFunction<LONG WINAPI(HKEY, LPCSTR, REGSAM, DWORD)>("advapi32.dll", "RegDeleteKeyExA");
    // With view 0, or where the Ex function is not found, the plain call deletes in the program's
    // default view.
    if (view != 0 && deleteKeyEx) return deleteKeyEx(parent, name.c_str(), view, 0);
    return ::RegDeleteKeyA(parent, name.c_str());
}

// Deletes every subkey below parent\path, deepest first; subkeys that cannot be listed stay.
void DeleteSubkeys(HKEY parent, const std::string& path, REGSAM view) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(parent, path.c_str(), 0, KEY_ALL_ACCESS | view, &opened) != ERROR_SUCCESS)
        return;
    RegCloseKeyOnExit key(opened);
    DWORD count = 0;
    DWORD longestName = 0;
    if (::RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &count, &longestName, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        // Returning early raises nothing: RegDeleteKey refuses a key that still has subkeys, so
        // the caller's own deletion of this key fails and shows it.
        return;
    }
    // Characters may take two bytes each in the ANSI code page.
    std::vector<char> name((longestName + 1) * 2);
    // Counts down because deleting a subkey moves the later ones up: with 3 subkeys the indexes
    // are 2, 1, 0, and each deletion leaves the lower indexes valid. Counting up would skip every
    // second subkey.
    for (DWORD index = count; index-- > 0;) {
        // In, the buffer's size; out, the name's length without its NUL. It must be set again for
        // each name.
        DWORD length = static_cast<DWORD>(name.size());
        if (::RegEnumKeyExA(key.Get(), index, name.data(), &length, nullptr, nullptr, nullptr,
                            nullptr) != ERROR_SUCCESS) {
            continue;
        }
        const std::string child(name.data(), length);
        // The child has to be emptied first, as the system deletes no key that has subkeys. Both
        // results go unchecked here; a child that stays makes the deletion of its parent fail.
        DeleteSubkeys(key.Get(), child, view);
        DeleteOneKey(key.Get(), child, view);
    }
}

// The names of the keys along a relative path, split at "\" character by character (the byte
// may be the second of a double-byte character).
std::vector<std::string> KeyNamesOf(const std::string& path) {
    std::vector<std::string> names(1);
    ForEachCharacter(path, IsAnsiLeadByte, [&](std::string::size_type i) {
        if (path[i] == '\\') {
            names.emplace_back();
        } else {
            names.back() += path.substr(i, CharacterSizeAt(path, i, IsAnsiLeadByte));
        }
    });
    // Drops the empty names that leading, doubled or trailing separators leave: "A\\B\" with two
    // separators in the middle gives A and B. A path of separators alone gives no names, which
    // CreateOwnKey refuses.
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    return names;
}

// A text value's UTF-16 text up to its first NUL; empty when it cannot be read.
std::wstring QueryWideText(HKEY key, const std::string& name) {
    const std::wstring wideName = ToWide(name);
    DWORD size = 0;
    if (::RegQueryValueExW(key, wideName.c_str(), nullptr, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0) {
        return {};
    }
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD received = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
    if (::RegQueryValueExW(key, wideName.c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(text.data()), &received) != ERROR_SUCCESS) {
        return {};
    }
    return std::wstring(text.data());
}

// Whether the key opened with REG_OPTION_OPEN_LINK is a registry link: its target is its
// SymbolicLinkValue.
bool IsLink(HKEY key) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    return ::RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, &size) ==
               ERROR_SUCCESS &&
           type == REG_LINK;
}

} // namespace

Error UnsafeKeyError(const std::string& key, bool isLink, const void* raisedAt) {
    return Error(ErrorKind::RegistryError,
                 Text(isLink ? TextId::KeyIsLink : TextId::KeyOthersCanChange, {TextOfAnsi(key)}),
                 raisedAt);
}

Error WriteFailure(const std::string& name, const void* raisedAt) {
    return Error(ErrorKind::RegistryError, Text(TextId::ValueNotSet, {TextOfAnsi(name)}), raisedAt);
}

Error DeleteFailure(const std::string& name, const void* raisedAt) {
    return Error(ErrorKind::RegistryError, Text(TextId::ValueNotDeleted, {TextOfAnsi(name)}),
                 raisedAt);
}

// Copies the number's bytes in memory order, which on Windows is lowest first: 1 becomes 01 00 00
// 00.
RegistryValue DwordValue(DWORD value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    return RegistryValue{REG_DWORD, std::vector<unsigned char>(bytes, bytes + sizeof value)};
}

RegistryValue WideTextValue(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    return RegistryValue{REG_SZ, {bytes, bytes + (text.size() + 1) * sizeof(wchar_t)}};
}

// The size counts the terminating NUL, so "ab" is stored as 3 bytes and empty text as 1.
RegistryValue TextValue(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    return RegistryValue{REG_SZ, std::vector<unsigned char>(bytes, bytes + text.size() + 1)};
}

// With "\Software\X" the result is the root and "Software\X"; with "X" it is the current key, or
// the root when none is open. The handle is lent, not given: callers must not close it, and one
// taken from current_ ends when current_ is replaced.
HKEY RegistryHandle::BaseKeyOf(const std::string& path, std::string& relative) const noexcept {
    if (!path.empty() && path[0] == '\\') {
        relative = path.substr(1);
        return root_;
    }
    relative = path;
    return current_ ? current_.Get() : root_;
}

RegCloseKeyOnExit RegistryHandle::OpenWithoutLinks(const std::string& path, REGSAM access,
                                                   const std::string& name) const {
    std::string relative;
    HKEY at = BaseKeyOf(path, relative);
    const std::vector<std::string> names = KeyNamesOf(relative);
    RegCloseKeyOnExit opened;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const REGSAM wanted = i + 1 == names.size() ? access : KEY_QUERY_VALUE;
        HKEY key = nullptr;
        if (::RegOpenKeyExA(at, names[i].c_str(), REG_OPTION_OPEN_LINK,
                            wanted | KEY_QUERY_VALUE | view_, &key) != ERROR_SUCCESS) {
            return RegCloseKeyOnExit();
        }
        opened.Reset(key);
        if (IsLink(key)) throw UnsafeKeyError(name, true);
        at = key;
    }
    return opened;
}

bool RegistryHandle::OpenOwnKey(const std::string& path, const std::string& name) {
    RegCloseKeyOnExit opened = OpenWithoutLinks(path, KEY_ALL_ACCESS, name);
    if (!opened) return false;
    current_ = std::move(opened);
    return true;
}

void RegistryHandle::CheckOwnKey(const std::string& name) const {
    DWORD size = 0;
    const SECURITY_INFORMATION wanted = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    if (!current_ ||
        ::RegGetKeySecurity(current_.Get(), wanted, nullptr, &size) != ERROR_INSUFFICIENT_BUFFER) {
        throw UnsafeKeyError(name, false);
    }
    std::vector<unsigned char> descriptor(size);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    if (::RegGetKeySecurity(current_.Get(), wanted, descriptor.data(), &size) != ERROR_SUCCESS ||
        !::GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) ||
        !::GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted) ||
        !OnlyTrustedChange(PlaceSecurityOf(owner, present ? dacl : nullptr), kKeyChangeRights)) {
        throw UnsafeKeyError(name, false);
    }
}

bool RegistryHandle::CreateOwnKey(const std::string& path, const std::string& name) {
    OwnPlaceSecurity security;
    std::string relative;
    HKEY at = BaseKeyOf(path, relative);
    const std::vector<std::string> names = KeyNamesOf(relative);
    if (!security.Attributes() || names.empty()) return false;
    // Key by key, so that every key created gets the security, whatever RegCreateKeyEx would
    // give the keys above the last one it creates.
    RegCloseKeyOnExit opened;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const REGSAM access = i + 1 == names.size() ? KEY_ALL_ACCESS : KEY_CREATE_SUB_KEY;
        HKEY key = nullptr;
        if (::RegCreateKeyExA(at, names[i].c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE | REG_OPTION_OPEN_LINK,
                              access | KEY_QUERY_VALUE | view_, security.Attributes(), &key,
                              nullptr) != ERROR_SUCCESS) {
            return false;
        }
        opened.Reset(key);
        if (IsLink(key)) throw UnsafeKeyError(name, true);
        at = key;
    }
    current_ = std::move(opened);
    return true;
}

bool RegistryHandle::OpenKey(const std::string& path, bool canCreate) {
    std::string relative;
    const HKEY base = BaseKeyOf(path, relative);
    HKEY opened = nullptr;
    const LONG status =
        canCreate && !relative.empty()
            ? ::RegCreateKeyExA(base, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS | view_, nullptr, &opened, nullptr)
            : ::RegOpenKeyExA(base, relative.c_str(), 0, KEY_ALL_ACCESS | view_, &opened);
    if (status != ERROR_SUCCESS) return false;
    // Replaced only after the open succeeded, since base may be the very handle that this closes.
    current_.Reset(opened);
    return true;
}

std::string RegistryHandle::ReadString(const std::string& name) const {
    if (!current_) return {};
    ValueData value;
    const LONG status = QueryValue(current_.Get(), name, value);
    if (status == ERROR_FILE_NOT_FOUND) return {};
    if (status != ERROR_SUCCESS)
        throw Error(ErrorKind::RegistryError, Text(TextId::ValueNotRead, {TextOfAnsi(name)}));
    if (value.bytes.empty()) return {};
    if (!IsText(value.type))
        throw Error(ErrorKind::RegistryError, Text(TextId::ValueOfWrongType, {TextOfAnsi(name)}));
    return std::string(value.bytes.begin(),
                       std::find(value.bytes.begin(), value.bytes.end(), '\0'));
}

std::wstring RegistryHandle::ReadPath(const std::string& name) const {
    // ReadString raises for a value of another type, as for any text.
    const std::string text = ReadString(name);
    if (text.empty()) return {};
    const std::wstring wide = QueryWideText(current_.Get(), name);
    return wide.empty() ? ToWide(text) : wide;
}

void RegistryHandle::WriteString(const std::string& name, const std::string& value) {
    WriteValue(name, TextValue(value));
}

void RegistryHandle::WriteString(const std::string& name, const std::wstring& value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(value.c_str());
    if (!current_ || ::RegSetValueExW(current_.Get(), ToWide(name).c_str(), 0, REG_SZ, bytes,
                                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) !=
                         ERROR_SUCCESS) {
        throw WriteFailure(name);
    }
}

bool RegistryHandle::ReadWideValue(const std::string& name, RegistryValue& value) const {
    if (!current_) return false;
    const std::wstring wideName = ToWide(name);
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        LONG status =
            ::RegQueryValueExW(current_.Get(), wideName.c_str(), nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND) return false;
        std::vector<unsigned char> data(size);
        if (status == ERROR_SUCCESS) {
            status = ::RegQueryValueExW(current_.Get(), wideName.c_str(), nullptr, &type,
                                        data.data(), &size);
        }
        // A value that grew between the two calls is read again.
        if (status == ERROR_MORE_DATA) continue;
        if (status == ERROR_FILE_NOT_FOUND) return false;
        if (status != ERROR_SUCCESS)
            throw Error(ErrorKind::RegistryError, "'" + name + "' の取得に失敗しました");
        data.resize(size);
        value = RegistryValue{type, std::move(data)};
        return true;
    }
}

void RegistryHandle::WriteWideValue(const std::string& name, const RegistryValue& value) {
    if (!current_ ||
        ::RegSetValueExW(current_.Get(), ToWide(name).c_str(), 0, value.type, value.data.data(),
                         static_cast<DWORD>(value.data.size())) != ERROR_SUCCESS) {
        throw WriteFailure(name);
    }
}

bool RegistryHandle::ReadValue(const std::string& name, RegistryValue& value) const {
    if (!current_) return false;
    ValueData read;
    const LONG status = QueryValue(current_.Get(), name, read);
    if (status == ERROR_FILE_NOT_FOUND) return false;
    if (status != ERROR_SUCCESS)
        throw Error(ErrorKind::RegistryError, Text(TextId::ValueNotRead, {TextOfAnsi(name)}));
    value.type = read.type;
    value.data.assign(read.bytes.begin(), read.bytes.end());
    return true;
}

std::optional<DWORD> RegistryHandle::ReadDword(const std::string& name) const {
    RegistryValue value;
    if (!ReadValue(name, value) || value.type != REG_DWORD || value.data.size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD number = 0;
    std::memcpy(&number, value.data.data(), sizeof number);
    return number;
}

// WriteString and WriteDword end here too, so a missing current key raises the same error for each
// of them.
void RegistryHandle::WriteValue(const std::string& name, const RegistryValue& value) {
    if (!current_ ||
        ::RegSetValueExA(current_.Get(), name.c_str(), 0, value.type, value.data.data(),
                         static_cast<DWORD>(value.data.size())) != ERROR_SUCCESS) {
        throw WriteFailure(name);
    }
}

void RegistryHandle::WriteDword(const std::string& name, DWORD value) {
    WriteValue(name, DwordValue(value));
}

bool RegistryHandle::IsEmpty() const {
    DWORD subkeys = 0;
    DWORD values = 0;
    return current_ &&
           ::RegQueryInfoKeyA(current_.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                              &values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys == 0 && values == 0;
}

std::vector<std::string> RegistryHandle::SubkeyNames() const {
    std::vector<std::string> names;
    if (!current_) return names;
    for (DWORD index = 0;; ++index) {
        // Key names are at most 255 characters, each at most two bytes in the ANSI code page.
        char name[512];
        // 255 characters of two bytes and the NUL take 511 bytes, so the buffer holds the longest
        // name. The call changes length to the name's own, hence the fresh start in each round.
        DWORD length = sizeof name;
        if (::RegEnumKeyExA(current_.Get(), index, name, &length, nullptr, nullptr, nullptr,
                            nullptr) != ERROR_SUCCESS) {
            return names;
        }
        names.emplace_back(name, length);
    }
}

std::vector<std::string> RegistryHandle::ValueNames() const {
    std::vector<std::string> names;
    if (!current_) return names;
    for (DWORD index = 0;; ++index) {
        // Value names are at most 16,383 characters.
        std::vector<char> name(32768);
        // 16,383 characters of two bytes and a NUL need 32,767 bytes, one less than the buffer
        // has.
        DWORD length = static_cast<DWORD>(name.size());
        if (::RegEnumValueA(current_.Get(), index, name.data(), &length, nullptr, nullptr, nullptr,
                            nullptr) != ERROR_SUCCESS) {
            return names;
        }
        names.emplace_back(name.data(), length);
    }
}

// False does not tell an absent value from a refused deletion or from no key being open.
bool RegistryHandle::DeleteValue(const std::string& name) {
    return current_ && ::RegDeleteValueA(current_.Get(), name.c_str()) == ERROR_SUCCESS;
}

bool RegistryHandle::KeyExists(const std::string& path) const {
    std::string relative;
    const HKEY base = BaseKeyOf(path, relative);
    HKEY opened = nullptr;
    const LONG status =
        ::RegOpenKeyExA(base, relative.c_str(), 0, KEY_QUERY_VALUE | view_, &opened);
    // Owns the handle only after success, so the probe is closed on return and current_ is not
    // touched.
    RegCloseKeyOnExit key(status == ERROR_SUCCESS ? opened : nullptr);
    // A refusal proves that the key is there; an absent one gives another error.
    return status == ERROR_SUCCESS || status == ERROR_ACCESS_DENIED;
}

bool RegistryHandle::DeleteOwnKey(const std::string& path, const std::string& name) {
    // The native call deletes the key its handle names, and only when it has no subkeys.
    static const auto deleteKey = SystemFunction<LONG NTAPI(HANDLE)>("ntdll.dll", "NtDeleteKey");
    std::string relative;
    BaseKeyOf(path, relative);
    if (relative.empty() || !deleteKey) return false;
    const RegCloseKeyOnExit key = OpenWithoutLinks(path, DELETE, name);
    return key && deleteKey(key.Get()) == 0;
}

bool RegistryHandle::DeleteKey(const std::string& path) {
    std::string relative;
    // The base may be the current key, which stays open and current while keys below it are
    // deleted.
    const HKEY base = BaseKeyOf(path, relative);
    // An empty path names the key it is taken from: a root or the current key is never wiped.
    if (relative.empty()) return false;
    DeleteSubkeys(base, relative, view_);
    // The result also covers the subkeys: if one could not be deleted, the key is not empty and
    // this fails, though other subkeys may already be gone.
    return DeleteOneKey(base, relative, view_) == ERROR_SUCCESS;
}

} // namespace orvanel

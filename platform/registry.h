// The registry handle: a root key and one current key, opened by path, read and written as text.
#pragma once

#include "platform/errors.h"
#include "platform/handles.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanel {

// A value of any type: its type and its data as stored.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;

    bool operator==(const RegistryValue& other) const {
        return type == other.type && data == other.data;
    }
};

// The registry layer's errors for a value that could not be written, and for a value or key
// that could not be deleted, raised where they are called.
Error WriteFailure(const std::string& name, const void* raisedAt = CodeAddressHere());
Error DeleteFailure(const std::string& name, const void* raisedAt = CodeAddressHere());
// The error for a key that must be Orvanel's own (key: its full name, "HKEY_LOCAL_MACHINE\...")
// but is a registry link (isLink), or is owned or may be changed by others than SYSTEM and the
// administrators.
Error UnsafeKeyError(const std::string& key, bool isLink, const void* raisedAt = CodeAddressHere());

// A REG_DWORD value, and a REG_SZ value with its terminating NUL.
RegistryValue DwordValue(DWORD value);
RegistryValue TextValue(const std::string& text);
// A REG_SZ value in UTF-16 with its terminating NUL, as ReadWideValue gives texts.
RegistryValue WideTextValue(const std::wstring& text);

// Every open and create asks for full access (KEY_ALL_ACCESS), plus view (KEY_WOW64_64KEY for
// the 64-bit view from a 32-bit program on 64-bit Windows). The empty value name is the key's
// default value.
class RegistryHandle {
public:
    explicit RegistryHandle(HKEY root, REGSAM view = 0) noexcept : root_(root), view_(view) {}
    RegistryHandle(RegistryHandle&&) noexcept = default;
    RegistryHandle& operator=(RegistryHandle&&) noexcept = default;

    // A path starting with "\" is taken from the root (without that character); another path
    // from the current key, or from the root when none is open. With canCreate and a non-empty
    // path missing keys are created; an empty path opens a new handle to the key it is taken
    // from. The opened key becomes current; on failure the previous one stays. Never raises.
    [[nodiscard]] bool OpenKey(const std::string& path, bool canCreate);
    // OpenKey with canCreate for a key of Orvanel's own (a non-empty path), key by key with
    // REG_OPTION_OPEN_LINK, so that no registry link is followed: each key it creates gets the
    // own places' security (platform/own_place_security.h), an existing one is opened as it is.
    // Raises UnsafeKeyError (named by name) for a key on the way that is a link; false when a key
    // cannot be opened or created.
    [[nodiscard]] bool CreateOwnKey(const std::string& path, const std::string& name);
    // OpenKey without canCreate, key by key with REG_OPTION_OPEN_LINK; raises UnsafeKeyError
    // (named by name) for a key on the way that is a link, false when a key is missing or cannot
    // be opened.
    [[nodiscard]] bool OpenOwnKey(const std::string& path, const std::string& name);
    // Raises UnsafeKeyError (named by name) unless only SYSTEM, Administrators and the account
    // running Orvanel own the current key and may change it (platform/place_trust.h); a key
    // whose security cannot be read, or no open key, is refused the same way.
    void CheckOwnKey(const std::string& name) const;

    // The value's text up to its first NUL (expandable strings unexpanded); empty for an absent
    // value, a value without data, or when no key is open. Raises for other types with data
    // and for a failed read.
    [[nodiscard]] std::string ReadString(const std::string& name) const;
    // ReadString for a path, in UTF-16 as stored, whatever the ANSI code page holds.
    [[nodiscard]] std::wstring ReadPath(const std::string& name) const;
    // Stores a REG_SZ value; raises when that fails (also when no key is open). A value in
    // UTF-16 (a path) is stored exactly as it is.
    void WriteString(const std::string& name, const std::string& value);
    void WriteString(const std::string& name, const std::wstring& value);
    // Whether the value exists, and then its type and data in value. Raises for a failed read.
    [[nodiscard]] bool ReadValue(const std::string& name, RegistryValue& value) const;
    // A REG_DWORD value; none for an absent value or one of another type or size. Raises for a
    // failed read.
    [[nodiscard]] std::optional<DWORD> ReadDword(const std::string& name) const;
    // Stores a value of any type; raises as WriteString does.
    void WriteValue(const std::string& name, const RegistryValue& value);
    void WriteDword(const std::string& name, DWORD value);
    // ReadValue and WriteValue with the texts' data in UTF-16, exactly as stored, whatever the
    // ANSI code page holds.
    [[nodiscard]] bool ReadWideValue(const std::string& name, RegistryValue& value) const;
    void WriteWideValue(const std::string& name, const RegistryValue& value);
    // Whether the current key holds neither values nor subkeys (false when none is open).
    [[nodiscard]] bool IsEmpty() const;
    // The names of the current key's subkeys and of its values; empty when none is open.
    [[nodiscard]] std::vector<std::string> SubkeyNames() const;
    [[nodiscard]] std::vector<std::string> ValueNames() const;
    // Whether the value existed and was deleted. Never raises.
    bool DeleteValue(const std::string& name);
    // Whether the key at path (same rules as OpenKey) exists, also when full access to it would
    // be refused. Never raises.
    [[nodiscard]] bool KeyExists(const std::string& path) const;
    // Deletes the key at path (same rules as OpenKey; never the key it is taken from) with all
    // its subkeys; whether the key itself was deleted. Never raises.
    [[nodiscard]] bool DeleteKey(const std::string& path);
    // Deletes the key at path (same rules as OpenKey, never the key it is taken from) alone: it
    // is opened key by key with REG_OPTION_OPEN_LINK and deleted through its handle, so neither
    // it nor a key on the way may be a link (UnsafeKeyError, named by name), and a key that has
    // subkeys stays. Whether it was deleted (false also when there is none).
    [[nodiscard]] bool DeleteOwnKey(const std::string& path, const std::string& name);

    void CloseKey() noexcept { current_.Reset(); }

private:
    // The key a path is taken from, and the path without its leading "\".
    HKEY BaseKeyOf(const std::string& path, std::string& relative) const noexcept;
    // The key at path opened key by key with REG_OPTION_OPEN_LINK and access for the last one;
    // empty when one is missing. Raises UnsafeKeyError for a link on the way.
    RegCloseKeyOnExit OpenWithoutLinks(const std::string& path, REGSAM access,
                                       const std::string& name) const;

    HKEY root_;
    REGSAM view_;
    RegCloseKeyOnExit current_;
};

} // namespace orvanel

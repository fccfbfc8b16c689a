// Takes full access away from a registry key for the length of a test (reading stays allowed).
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <string>
#include <vector>

namespace orvanel::test {

class ReadOnlyKey {
public:
    // root\path must exist; afterwards opening it with full access fails (ERROR_ACCESS_DENIED).
    ReadOnlyKey(HKEY root, const std::string& path);
    // Puts the key's own access list back.
    ~ReadOnlyKey();
    ReadOnlyKey(const ReadOnlyKey&) = delete;
    ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;

private:
    RegCloseKeyOnExit key_; // opened to change the access list before it was locked
    std::vector<BYTE> savedSecurity_;
};

} // namespace orvanel::test

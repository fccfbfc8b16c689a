// Takes full access away from a registry key for the length of a test (reading stays allowed).
#include "support/read_only_key.h"

#include <sddl.h>

#include <stdexcept>

namespace orvanel::test {

ReadOnlyKey::ReadOnlyKey(HKEY root, const std::string& path) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, READ_CONTROL | WRITE_DAC, &opened) !=
        ERROR_SUCCESS) {
        throw std::runtime_error("cannot open " + path + " to lock it");
    }
    key_.Reset(opened);
    DWORD size = 0;
    ::RegGetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, nullptr, &size);
    savedSecurity_.resize(size);
    if (::RegGetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, savedSecurity_.data(), &size) !=
        ERROR_SUCCESS) {
        throw std::runtime_error("cannot read the access list of " + path);
    }
    // Protected list: everyone may read, nobody may do more.
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                &readOnly, nullptr)) {
        throw std::runtime_error("cannot build a read-only access list");
    }
    const LONG status = ::RegSetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, readOnly);
    ::LocalFree(readOnly);
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot lock " + path);
}

ReadOnlyKey::~ReadOnlyKey() {
    ::RegSetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, savedSecurity_.data());
}

} // namespace orvanel::test

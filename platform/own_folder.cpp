// Making the own folder with CreateDirectory and checking an existing one's owner and DACL with
// GetSecurityInfo.
#include "platform/own_folder.h"

#include "platform/file_errors.h"
#include "platform/handles.h"
#include "platform/own_place_security.h"
#include "platform/plain_files.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace orvanel {

namespace {

// The rights that change a folder or what it holds.
constexpr DWORD kChangeRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | DELETE |
                                WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

LocalFreeOnExit WellKnownSid(const char* sddlName) {
    PSID sid = nullptr;
    if (!::ConvertStringSidToSidA(sddlName, &sid)) return LocalFreeOnExit();
    return LocalFreeOnExit(sid);
}

// The user account of this process's token; empty when it cannot be read.
std::vector<unsigned char> ProcessUser() {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
    const CloseHandleOnExit token(opened);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size)) {
        return {};
    }
    return user;
}

// The accounts that may own and change Orvanel's folder.
class TrustedAccounts {
public:
    TrustedAccounts()
        : system_(WellKnownSid("SY")), administrators_(WellKnownSid("BA")),
          creatorOwner_(WellKnownSid("CO")), user_(ProcessUser()) {}

    // Whether sid is SYSTEM, Administrators or the account running Orvanel.
    bool MayOwn(PSID sid) const {
        return Is(sid, system_) || Is(sid, administrators_) ||
               (!user_.empty() &&
                ::EqualSid(sid, reinterpret_cast<const TOKEN_USER*>(user_.data())->User.Sid));
    }
    bool MayChange(PSID sid) const { return MayOwn(sid) || Is(sid, creatorOwner_); }

private:
    static bool Is(PSID sid, const LocalFreeOnExit& known) {
        return known && ::EqualSid(sid, known.Get());
    }

    LocalFreeOnExit system_;
    LocalFreeOnExit administrators_;
    LocalFreeOnExit creatorOwner_;
    std::vector<unsigned char> user_;
};

// Whether only trusted accounts own and may change the folder with this owner and DACL (a null
// DACL lets everyone do everything; an allowing entry of another kind than the plain one is not
// Orvanel's and counts against it).
bool OnlyTrustedChange(PSID owner, PACL dacl) {
    const TrustedAccounts trusted;
    if (owner == nullptr || !trusted.MayOwn(owner) || dacl == nullptr) return false;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(dacl, index, &entry)) return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        switch (header->AceType) {
        case ACCESS_DENIED_ACE_TYPE: continue;
        case ACCESS_ALLOWED_ACE_TYPE: break;
        default: return false;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if ((allowed->Mask & kChangeRights) != 0 && !trusted.MayChange(&allowed->SidStart)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool MakeOwnFolder(const std::string& folder) {
    OwnPlaceSecurity security;
    if (!security.Attributes()) throw FileCreateError(folder, ::GetLastError());
    if (::CreateDirectoryA(folder.c_str(), security.Attributes())) return true;
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS) throw FileCreateError(folder, error);
    CheckOwnFolder(folder);
    return false;
}

void CheckOwnFolder(const std::string& folder) {
    const CloseHandleOnExit handle =
        OpenWithoutFollowing(folder, READ_CONTROL | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (!handle) throw FileOpenError(folder, ::GetLastError());
    if (!IsPlainAt(handle.Get(), folder, PlainKind::Folder)) throw UnsafeFolderError(folder, true);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = ::GetSecurityInfo(handle.Get(), SE_FILE_OBJECT,
                                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                           &owner, nullptr, &dacl, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) throw FileOpenError(folder, status);
    const LocalFreeOnExit ownedDescriptor(descriptor);
    if (!OnlyTrustedChange(owner, dacl)) throw UnsafeFolderError(folder, false);
}

} // namespace orvanel

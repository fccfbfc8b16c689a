// The own places' security descriptor, from its SDDL text (Windows 2000 and later).
#include "platform/own_place_security.h"

#include <sddl.h>

#include <vector>

namespace orvanel {

namespace {

// Protected DACL (P); allow (A), inherited by files and subfolders or subkeys (OICI), full
// control (GA) to SYSTEM (SY) and Administrators (BA), read and execute (GRGX) to Users (BU).
constexpr char kOwnPlaceDescriptor[] = "D:P(A;OICI;GA;;;SY)(A;OICI;GA;;;BA)(A;OICI;GRGX;;;BU)";

static_assert(kFolderChangeRights ==
              (FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
               WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL));
static_assert(kKeyChangeRights == (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE |
                                   WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL));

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

// The accounts the decisions tell apart, by their SIDs.
class KnownAccounts {
public:
    KnownAccounts()
        : system_(WellKnownSid("SY")), administrators_(WellKnownSid("BA")),
          creatorOwner_(WellKnownSid("CO")), user_(ProcessUser()) {}

    Trustee Of(PSID sid) const {
        if (sid == nullptr) return Trustee::Other;
        if (Is(sid, system_)) return Trustee::System;
        if (Is(sid, administrators_)) return Trustee::Administrators;
        if (Is(sid, creatorOwner_)) return Trustee::CreatorOwner;
        if (!user_.empty() &&
            ::EqualSid(sid, reinterpret_cast<const TOKEN_USER*>(user_.data())->User.Sid)) {
            return Trustee::RunningAccount;
        }
        return Trustee::Other;
    }

private:
    static bool Is(PSID sid, const LocalFreeOnExit& known) {
        return known && ::EqualSid(sid, known.Get());
    }

    LocalFreeOnExit system_;
    LocalFreeOnExit administrators_;
    LocalFreeOnExit creatorOwner_;
    std::vector<unsigned char> user_;
};

EntryType EntryTypeOf(BYTE aceType) {
    switch (aceType) {
    case ACCESS_ALLOWED_ACE_TYPE: return EntryType::Allow;
    case ACCESS_DENIED_ACE_TYPE: return EntryType::Deny;
    default: return EntryType::Other;
    }
}

} // namespace

PlaceSecurity PlaceSecurityOf(PSID owner, PACL dacl) {
    const KnownAccounts accounts;
    PlaceSecurity security;
    security.owner = accounts.Of(owner);
    security.hasDacl = dacl != nullptr;
    for (DWORD index = 0; dacl && index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(dacl, index, &entry)) {
            // An entry that cannot be read is none of Orvanel's.
            security.entries.push_back({EntryType::Other, Trustee::Other, 0});
            continue;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        const EntryType type = EntryTypeOf(header->AceType);
        if (type == EntryType::Other) {
            security.entries.push_back({type, Trustee::Other, 0});
            continue;
        }
        // Allowed and denied entries share one layout.
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        security.entries.push_back({type, accounts.Of(&allowed->SidStart), allowed->Mask});
    }
    return security;
}

OwnPlaceSecurity::OwnPlaceSecurity() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(
            kOwnPlaceDescriptor, SDDL_REVISION_1, &descriptor, nullptr)) {
        return;
    }
    descriptor_.Reset(descriptor);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor;
    attributes_.bInheritHandle = FALSE;
}

PACL OwnPlaceSecurity::Dacl() {
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (!descriptor_ ||
        !::GetSecurityDescriptorDacl(descriptor_.Get(), &present, &dacl, &defaulted) || !present) {
        return nullptr;
    }
    return dacl;
}

} // namespace orvanel

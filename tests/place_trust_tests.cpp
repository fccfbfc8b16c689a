// Which owners and entries leave a place of Orvanel's own trusted, and what becomes of an
// earlier version's folder (pure, natively too: Wine shows no inherited entries).
#include "platform/place_trust.h"

#include <gtest/gtest.h>

using namespace orvanel;

namespace {

constexpr std::uint32_t kFullControl = 0x001F01FF;
constexpr std::uint32_t kReadAndExecute = 0x001200A9;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kGenericRead = 0x80000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;
constexpr std::uint32_t kDelete = 0x00010000;
constexpr std::uint32_t kWriteDac = 0x00040000;
constexpr std::uint32_t kWriteOwner = 0x00080000;
// Folders: add a file, add a folder, delete what it holds.
constexpr std::uint32_t kAddFile = 0x00000002;
constexpr std::uint32_t kAddFolder = 0x00000004;
constexpr std::uint32_t kDeleteChild = 0x00000040;
// Keys: read, set a value, create a subkey, create a link.
constexpr std::uint32_t kKeyRead = 0x00020019;
constexpr std::uint32_t kSetValue = 0x00000002;
constexpr std::uint32_t kCreateSubkey = 0x00000004;
constexpr std::uint32_t kCreateLink = 0x00000020;

AccessEntry Allow(Trustee trustee, std::uint32_t mask) {
    return {EntryType::Allow, trustee, mask};
}
AccessEntry Deny(Trustee trustee, std::uint32_t mask) {
    return {EntryType::Deny, trustee, mask};
}

// The protected DACL Orvanel gives its places, with more entries.
PlaceSecurity OwnPlace(Trustee owner, std::vector<AccessEntry> more = {}) {
    PlaceSecurity security{owner,
                           true,
                           {Allow(Trustee::System, kGenericAll),
                            Allow(Trustee::Administrators, kGenericAll),
                            Allow(Trustee::Other, kGenericRead)}};
    security.entries.insert(security.entries.end(), more.begin(), more.end());
    return security;
}

struct TrustCase {
    const char* what;
    PlaceSecurity security;
    bool trustedFolder;
    bool trustedKey;
};

} // namespace

TEST(PlaceTrust, OnlySystemTheAdministratorsAndTheRunningAccountOwnAndChangeAPlace) {
    const TrustCase cases[] = {
        {"as Orvanel makes it", OwnPlace(Trustee::Administrators), true, true},
        {"owned by SYSTEM", OwnPlace(Trustee::System), true, true},
        {"owned by the account running Orvanel", OwnPlace(Trustee::RunningAccount), true, true},
        {"owned by another account", OwnPlace(Trustee::Other), false, false},
        {"owned by CREATOR OWNER", OwnPlace(Trustee::CreatorOwner), false, false},
        {"CREATOR OWNER changes what it makes",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::CreatorOwner, kGenericAll)}), true,
         true},
        {"others are denied everything",
         OwnPlace(Trustee::Administrators, {Deny(Trustee::Other, kFullControl)}), true, true},
        {"others read", OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kGenericRead)}),
         true, true},
        {"others read a key", OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kKeyRead)}),
         true, true},
        // The folder's traversal right is the key's right to create links.
        {"others read and list a folder",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kReadAndExecute)}), true, false},
        {"Users add files, as ProgramData lets them",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kAddFile | kAddFolder)}), false,
         false},
        {"others delete what it holds",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kDeleteChild)}), false, true},
        {"others create links in a key",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kCreateLink)}), true, false},
        {"others set values", OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kSetValue)}),
         false, false},
        {"others create subkeys",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kCreateSubkey)}), false, false},
        {"others delete it", OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kDelete)}),
         false, false},
        {"others change its permissions",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kWriteDac)}), false, false},
        {"others take it over",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kWriteOwner)}), false, false},
        {"others write", OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kGenericWrite)}),
         false, false},
        {"others have full control",
         OwnPlace(Trustee::Administrators, {Allow(Trustee::Other, kGenericAll)}), false, false},
        {"an entry of another kind",
         OwnPlace(Trustee::Administrators, {{EntryType::Other, Trustee::System, 0}}), false, false},
        {"an empty DACL lets no one in", PlaceSecurity{Trustee::Administrators, true, {}}, true,
         true},
        {"a null DACL lets everyone do everything",
         PlaceSecurity{Trustee::Administrators, false, {}}, false, false},
    };
    for (const TrustCase& c : cases) {
        EXPECT_EQ(OnlyTrustedChange(c.security, kFolderChangeRights), c.trustedFolder) << c.what;
        EXPECT_EQ(OnlyTrustedChange(c.security, kKeyChangeRights), c.trustedKey) << c.what;
    }
}

// Before the folder was made with its own DACL, it inherited ProgramData's entries: BUILTIN\Users
// may add files and folders, CREATOR OWNER owns what they make.
PlaceSecurity EarlierVersionsFolder(Trustee owner) {
    return PlaceSecurity{
        owner,
        true,
        {Allow(Trustee::System, kGenericAll), Allow(Trustee::Administrators, kGenericAll),
         Allow(Trustee::CreatorOwner, kGenericAll), Allow(Trustee::Other, kReadAndExecute),
         Allow(Trustee::Other, kAddFile | kAddFolder)}};
}

TEST(OwnFolderUse, AnEarlierVersionsFolderIsAdoptedOnlyWhenOrvanelMadeItAndTheAdministratorsOwnIt) {
    const struct {
        const char* what;
        PlaceSecurity security;
        bool madeByOrvanel;
        OwnFolderUse use;
    } cases[] = {
        {"the own DACL", OwnPlace(Trustee::Administrators), true, OwnFolderUse::Use},
        {"the own DACL, not in the record", OwnPlace(Trustee::Administrators), false,
         OwnFolderUse::Use},
        {"inherited from ProgramData, owned by Administrators",
         EarlierVersionsFolder(Trustee::Administrators), true, OwnFolderUse::Adopt},
        {"inherited from ProgramData, owned by SYSTEM", EarlierVersionsFolder(Trustee::System),
         true, OwnFolderUse::Adopt},
        {"inherited, someone else made it", EarlierVersionsFolder(Trustee::Administrators), false,
         OwnFolderUse::Refuse},
        {"inherited, owned by another account", EarlierVersionsFolder(Trustee::Other), true,
         OwnFolderUse::Refuse},
        {"inherited, owned by the running account", EarlierVersionsFolder(Trustee::RunningAccount),
         true, OwnFolderUse::Refuse},
        {"a null DACL, owned by Administrators", PlaceSecurity{Trustee::Administrators, false, {}},
         true, OwnFolderUse::Adopt},
        {"everyone has full control, owned by another account",
         OwnPlace(Trustee::Other, {Allow(Trustee::Other, kGenericAll)}), true,
         OwnFolderUse::Refuse},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OwnFolderUseOf(c.security, c.madeByOrvanel), c.use) << c.what;
    }
}

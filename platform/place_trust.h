// Whether a place that must be Orvanel's own may be trusted, from its owner and its access-control
// entries: pure decisions, with no operating-system calls, for the folder and the registry keys.
#pragma once

#include <cstdint>
#include <vector>

namespace orvanel {

// Whom an owner or an entry names, as far as the decisions care.
enum class Trustee { System, Administrators, RunningAccount, CreatorOwner, Other };
// An entry that allows, one that denies, and any other kind (an object or a callback entry).
enum class EntryType { Allow, Deny, Other };

struct AccessEntry {
    EntryType type;
    Trustee trustee;
    std::uint32_t mask;
};

// A place's owner and DACL as read from its security descriptor (hasDacl false for a null DACL,
// which lets everyone do everything).
struct PlaceSecurity {
    Trustee owner = Trustee::Other;
    bool hasDacl = false;
    std::vector<AccessEntry> entries;
};

// The rights that change a folder or what it holds: add files or folders, delete them, delete
// the folder, change its permissions or its owner, and the generic rights that include them.
constexpr std::uint32_t kFolderChangeRights = 0x00000002 | 0x00000004 | 0x00000040 | 0x00010000 |
                                              0x00040000 | 0x00080000 | 0x40000000 | 0x10000000;
// The same for a key: set values, create subkeys or links, delete it, change its permissions or
// its owner, and the generic rights that include them.
constexpr std::uint32_t kKeyChangeRights = 0x00000002 | 0x00000004 | 0x00000020 | 0x00010000 |
                                           0x00040000 | 0x00080000 | 0x40000000 | 0x10000000;

// Whether only SYSTEM, Administrators and the account running Orvanel own the place and may
// change it with changeRights (CREATOR OWNER stands for whoever makes something inside, so one of
// them); a denying entry takes nothing away from the decision, an entry of another kind (not
// Orvanel's) counts against it.
[[nodiscard]] bool OnlyTrustedChange(const PlaceSecurity& security, std::uint32_t changeRights);

// What becomes of an existing own folder: used as it is, adopted (given the own places' protected
// DACL, inheriting nothing) or refused.
enum class OwnFolderUse { Use, Adopt, Refuse };

// A folder only trusted accounts may change is used. Otherwise it is adopted when the record
// shows that Orvanel made it (an earlier version made it inheriting the entries of the folder
// above) and SYSTEM or Administrators own it; any other is refused.
[[nodiscard]] OwnFolderUse OwnFolderUseOf(const PlaceSecurity& security, bool madeByOrvanel);

} // namespace orvanel

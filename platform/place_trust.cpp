// The decisions over a place's owner and entries.
#include "platform/place_trust.h"

namespace orvanel {

namespace {

bool MayOwn(Trustee trustee) {
    switch (trustee) {
    case Trustee::System:
    case Trustee::Administrators:
    case Trustee::RunningAccount: return true;
    case Trustee::CreatorOwner:
    case Trustee::Other: return false;
    }
    return false;
}

bool MayChange(Trustee trustee) {
    return MayOwn(trustee) || trustee == Trustee::CreatorOwner;
}

} // namespace

bool OnlyTrustedChange(const PlaceSecurity& security, std::uint32_t changeRights) {
    if (!MayOwn(security.owner) || !security.hasDacl) return false;
    for (const AccessEntry& entry : security.entries) {
        switch (entry.type) {
        case EntryType::Deny: continue;
        case EntryType::Allow:
            if ((entry.mask & changeRights) != 0 && !MayChange(entry.trustee)) return false;
            continue;
        case EntryType::Other: return false;
        }
    }
    return true;
}

OwnFolderUse OwnFolderUseOf(const PlaceSecurity& security, bool madeByOrvanel) {
    if (OnlyTrustedChange(security, kFolderChangeRights)) return OwnFolderUse::Use;
    const bool administratorsOwn =
        security.owner == Trustee::System || security.owner == Trustee::Administrators;
    return madeByOrvanel && administratorsOwn ? OwnFolderUse::Adopt : OwnFolderUse::Refuse;
}

} // namespace orvanel

// The security Orvanel gives the places of its own that it creates: its folder under the common
// application data and its registry key.
#pragma once

#include "platform/handles.h"
#include "platform/place_trust.h"

#include <windows.h>

namespace orvanel {

// SYSTEM and Administrators have full control, Users may read and execute (list a folder, read
// a key), and what is made inside inherits the same; nothing is inherited from above (the DACL
// is protected).
class OwnPlaceSecurity {
public:
    OwnPlaceSecurity();
    OwnPlaceSecurity(const OwnPlaceSecurity&) = delete;
    OwnPlaceSecurity& operator=(const OwnPlaceSecurity&) = delete;

    // For CreateDirectory and RegCreateKeyEx; null when the system could not build the
    // descriptor (the last error says why): never create the place without it.
    SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }
    // The descriptor's DACL, for a place that exists; null as Attributes is.
    PACL Dacl();

private:
    LocalFreeOnExit descriptor_;
    SECURITY_ATTRIBUTES attributes_{};
};

// An owner and a DACL (null for a null DACL) as the decisions of platform/place_trust.h see them:
// SYSTEM, Administrators, the account running Orvanel and CREATOR OWNER by their SIDs.
PlaceSecurity PlaceSecurityOf(PSID owner, PACL dacl);

} // namespace orvanel

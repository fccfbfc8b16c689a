// The own places' security descriptor, from its SDDL text (Windows 2000 and later).
#include "platform/own_place_security.h"

#include <sddl.h>

namespace orvanel {

namespace {

// Protected DACL (P); allow (A), inherited by files and subfolders or subkeys (OICI), full
// control (GA) to SYSTEM (SY) and Administrators (BA), read and execute (GRGX) to Users (BU).
constexpr char kOwnPlaceDescriptor[] = "D:P(A;OICI;GA;;;SY)(A;OICI;GA;;;BA)(A;OICI;GRGX;;;BU)";

} // namespace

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

} // namespace orvanel

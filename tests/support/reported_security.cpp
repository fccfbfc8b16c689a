// The reported descriptor, made from its SDDL for each call and freed by the caller.
#include "support/reported_security.h"

#include <sddl.h>

namespace orvanel::test {

const char* reportedSecurity = "";

DWORD WINAPI ReportingGetSecurityInfo(HANDLE, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID* owner,
                                      PSID* group, PACL* dacl, PACL* sacl,
                                      PSECURITY_DESCRIPTOR* descriptor) {
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(reportedSecurity, SDDL_REVISION_1,
                                                                descriptor, nullptr)) {
        return ::GetLastError();
    }
    BOOL defaulted = FALSE;
    BOOL present = FALSE;
    if (owner) ::GetSecurityDescriptorOwner(*descriptor, owner, &defaulted);
    if (group) *group = nullptr;
    PACL reportedDacl = nullptr;
    ::GetSecurityDescriptorDacl(*descriptor, &present, &reportedDacl, &defaulted);
    if (dacl) *dacl = present ? reportedDacl : nullptr;
    if (sacl) *sacl = nullptr;
    return ERROR_SUCCESS;
}

} // namespace orvanel::test

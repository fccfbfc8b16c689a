// A GetSecurityInfo that reports a descriptor of the test's choosing, for the import hook: Wine
// keeps no faithful owner or DACL on files.
#pragma once

#include <windows.h>

#include <aclapi.h>

namespace orvanel::test {

// The owner and DACL ReportingGetSecurityInfo reports for every object, as SDDL.
extern const char* reportedSecurity;

DWORD WINAPI ReportingGetSecurityInfo(HANDLE, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID* owner,
                                      PSID* group, PACL* dacl, PACL* sacl,
                                      PSECURITY_DESCRIPTOR* descriptor);

} // namespace orvanel::test

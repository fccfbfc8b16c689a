// The system's folders as a 32-bit program must name them on 64-bit Windows too.
#pragma once

#include <string>

namespace orvanel {

// Whether this 32-bit program runs under WOW64 on 64-bit Windows (never on Windows 2000, which
// lacks the question).
bool RunsUnderWow64();

// The real System32 folder: "Sysnative" under the Windows folder for a 32-bit program under
// WOW64 (where "System32" leads to SysWOW64), the system folder otherwise. No trailing "\".
std::string RealSystemFolder();
// The folder for data every account can read (CSIDL_COMMON_APPDATA). No trailing "\". Raises
// when the system has none.
std::string CommonAppDataFolder();

} // namespace orvanel

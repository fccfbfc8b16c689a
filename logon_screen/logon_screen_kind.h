// Which logon screen a Windows version shows besides the classic logon desktop.
#pragma once

#include "platform/windows_version.h"

namespace orvanel {

enum class LogonScreenKind {
    ClassicOnly,       // NT 4.0 to Server 2003, and Vista (no supported setting)
    OemBackground,     // 7 and Server 2008 R2: the OEM logon background picture
    LockScreenPolicy,  // 8, 8.1 and 10 before build 15063: the lock-screen picture policy
    PersonalizationCsp // 10 from build 15063, and 11: the personalization settings
};

LogonScreenKind LogonScreenKindFor(const WindowsVersion& version);

} // namespace orvanel

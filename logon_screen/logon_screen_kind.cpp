// The version table of the logon screens.
#include "logon_screen/logon_screen_kind.h"

namespace orvanel {

namespace {
// Windows 10 version 1703, the first to read the personalization settings.
constexpr unsigned long kPersonalizationCspBuild = 15063;
} // namespace

LogonScreenKind LogonScreenKindFor(const WindowsVersion& version) {
    if (version.major < 6 || (version.major == 6 && version.minor == 0)) {
        return LogonScreenKind::ClassicOnly;
    }
    if (version.major == 6 && version.minor == 1) return LogonScreenKind::OemBackground;
    if (version.major == 6 || version.build < kPersonalizationCspBuild) {
        return LogonScreenKind::LockScreenPolicy;
    }
    return LogonScreenKind::PersonalizationCsp;
}

} // namespace orvanel

// Which logon screen a Windows version shows besides the classic logon desktop.
#pragma once

#include "platform/windows_version.h"

#include <array>
#include <cstddef>

namespace orvanel {

enum class LogonScreenKind {
    ClassicOnly,       // NT 4.0 to Server 2003, and Vista (no supported setting)
    OemBackground,     // 7 and Server 2008 R2: the OEM logon background picture
    LockScreenPolicy,  // 8, 8.1 and 10 before build 15063: the lock-screen picture policy
    PersonalizationCsp // 10 from build 15063, and 11: the personalization settings
};

LogonScreenKind LogonScreenKindFor(const WindowsVersion& version);

// Whether kind is one of the kinds above: -Wswitch makes a new kind name itself here, and the
// list's check below then fails until the list holds it too.
constexpr bool IsNamedKind(LogonScreenKind kind) {
    switch (kind) {
    case LogonScreenKind::ClassicOnly:
    case LogonScreenKind::OemBackground:
    case LogonScreenKind::LockScreenPolicy:
    case LogonScreenKind::PersonalizationCsp: return true;
    }
    return false;
}

// Whether list holds every named kind once and nothing else (kinds take the values 0, 1, ...).
template <std::size_t count>
constexpr bool ListsEveryKindOnce(const std::array<LogonScreenKind, count>& list) {
    std::size_t named = 0;
    for (int value = 0; value < 256; ++value) {
        const auto kind = static_cast<LogonScreenKind>(value);
        std::size_t listed = 0;
        for (const LogonScreenKind entry : list)
            listed += entry == kind ? 1 : 0;
        if (listed != (IsNamedKind(kind) ? 1u : 0u)) return false;
        named += listed;
    }
    return named == count;
}

// Every kind, for what must visit them all (removal gives back the values of any).
inline constexpr std::array<LogonScreenKind, 4> kLogonScreenKinds = {
    LogonScreenKind::ClassicOnly, LogonScreenKind::OemBackground, LogonScreenKind::LockScreenPolicy,
    LogonScreenKind::PersonalizationCsp};
static_assert(ListsEveryKindOnce(kLogonScreenKinds), "kLogonScreenKinds misses a kind");

} // namespace orvanel

// The running Windows version from ntdll's RtlGetVersion, found at run time.
#include "platform/windows_version.h"

#include "platform/system_function.h"

#include <windows.h>

namespace orvanel {

// Asks RtlGetVersion first and turns to GetVersionExA when the export is missing or returns a
// status other than 0. Both structures start zeroed and must state their own size before the call;
// if the fallback fails too, the version stays 0.0.0.
WindowsVersion RunningWindowsVersion() {
    const auto getVersion =
        SystemFunction<LONG WINAPI(OSVERSIONINFOW*)>("ntdll.dll", "RtlGetVersion");
    OSVERSIONINFOW reported{};
    reported.dwOSVersionInfoSize = sizeof reported;
    if (getVersion && getVersion(&reported) == 0) {
        return WindowsVersion{reported.dwMajorVersion, reported.dwMinorVersion,
                              reported.dwBuildNumber};
    }
    OSVERSIONINFOA fallback{};
    fallback.dwOSVersionInfoSize = sizeof fallback;
    ::GetVersionExA(&fallback);
    return WindowsVersion{fallback.dwMajorVersion, fallback.dwMinorVersion, fallback.dwBuildNumber};
}

} // namespace orvanel

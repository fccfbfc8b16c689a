// The running Windows version from ntdll's RtlGetVersion, found at run time.
#include "platform/windows_version.h"

#include <windows.h>

namespace orvanel {

WindowsVersion RunningWindowsVersion() {
    using GetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    const auto getVersion = ntdll ? reinterpret_cast<GetVersionFunction>(reinterpret_cast<void*>(
                                        ::GetProcAddress(ntdll, "RtlGetVersion")))
                                  : nullptr;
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

// The version of the running Windows, as the kernel reports it.
#pragma once

namespace orvanel {

struct WindowsVersion {
    unsigned long major = 0;
    unsigned long minor = 0;
    unsigned long build = 0;
};

// RtlGetVersion, looked up at run time, which tells 8.1 and later apart where GetVersionEx
// reports 6.2 to programs not declared for them; GetVersionEx where ntdll lacks it.
WindowsVersion RunningWindowsVersion();

} // namespace orvanel

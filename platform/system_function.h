// Functions of the system's DLLs that the oldest supported Windows lacks, found at run time.
#pragma once

#include <windows.h>

namespace orvanel {

// The function name exported by module (a DLL every process has loaded, such as kernel32.dll or
// advapi32.dll) as a pointer of its own type, Function being the function's type; null where the
// DLL lacks it.
template <typename Function> Function* SystemFunction(const char* module, const char* name) {
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA(module), name)));
}

} // namespace orvanel

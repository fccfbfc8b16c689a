// Functions of the system's DLLs that the oldest supported Windows lacks, found at run time.
#pragma once

#include <windows.h>

namespace orvanel {

// The function name exported by module as a pointer of its own type, Function being the
// function's type; null where the module lacks it, or when there is no module.
template <typename Function> Function* SystemFunction(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// The same from module, a DLL every process has loaded (such as kernel32.dll or advapi32.dll).
template <typename Function> Function* SystemFunction(const char* module, const char* name) {
    return SystemFunction<Function>(::GetModuleHandleA(module), name);
}

} // namespace orvanel

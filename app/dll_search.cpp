// The DLL search restricted at start, through functions found at run time (Windows 2000 has
// neither of them).
#include "app/dll_search.h"

#include <windows.h>

namespace orvanel {

namespace {
constexpr DWORD kLoadLibrarySearchSystem32 = 0x00000800; // LOAD_LIBRARY_SEARCH_SYSTEM32
} // namespace

void SearchDllsInTheSystemFolderOnly() {
    using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel32 = ::GetModuleHandleA("kernel32.dll");
    // The empty folder removes the current folder from the search.
    if (const auto setDllDirectory = reinterpret_cast<SetDllDirectoryFunction>(
            reinterpret_cast<void*>(::GetProcAddress(kernel32, "SetDllDirectoryA"))))
        setDllDirectory("");
    // Only the system folder for DLLs loaded by name, so not the program's folder either.
    if (const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
            reinterpret_cast<void*>(::GetProcAddress(kernel32, "SetDefaultDllDirectories"))))
        setDefaultDllDirectories(kLoadLibrarySearchSystem32);
}

} // namespace orvanel

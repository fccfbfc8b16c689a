// The DLL search restricted at start, through functions found at run time (Windows 2000 has
// neither of them).
#include "app/dll_search.h"

#include "platform/system_function.h"

#include <windows.h>

namespace orvanel {

namespace {
constexpr DWORD kLoadLibrarySearchSystem32 = 0x00000800; // LOAD_LIBRARY_SEARCH_SYSTEM32
} // namespace

void SearchDllsInTheSystemFolderOnly() {
    // The empty folder removes the current folder from the search.
    if (const auto setDllDirectory =
            SystemFunction<BOOL WINAPI(LPCSTR)>("kernel32.dll", "SetDllDirectoryA"))
        setDllDirectory("");
    // Only the system folder for DLLs loaded by name, so not the program's folder either.
    if (const auto setDefaultDllDirectories =
            SystemFunction<BOOL WINAPI(DWORD)>("kernel32.dll", "SetDefaultDllDirectories"))
        setDefaultDllDirectories(kLoadLibrarySearchSystem32);
}

} // namespace orvanel

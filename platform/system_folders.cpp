// The real System32 and the common application-data folder, with IsWow64Process found at run
// time (Windows 2000 lacks it).
#include "platform/system_folders.h"
#include "platform/ui_texts.h"

#include "platform/errors.h"
#include "platform/system_function.h"

#include <windows.h>

#include <shlobj.h>

namespace orvanel {

// Builds folder paths from system queries, naming System32 by whether the process runs under
// WOW64. That check gives false when IsWow64Process is missing or fails, which selects the
// ordinary system folder. A failed System32 query falls back to a fixed path, while a failed
// application-data query throws.
bool RunsUnderWow64() {
    const auto isWow64 =
        SystemFunction<BOOL WINAPI(HANDLE, BOOL*)>("kernel32.dll", "IsWow64Process");
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(::GetCurrentProcess(), &wow64) && wow64;
}

std::string RealSystemFolder() {
    char folder[MAX_PATH];
    if (RunsUnderWow64()) {
        const UINT length = ::GetSystemWindowsDirectoryA(folder, MAX_PATH);
        // A result of MAX_PATH or more is the size needed, not a length written, so folder then
        // holds no path to use.
        if (length == 0 || length >= MAX_PATH) return "C:\\Windows\\Sysnative";
        std::string windows(folder, length);
        if (windows.back() != '\\') windows += '\\';
        return windows + "Sysnative";
    }
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "C:\\Windows\\System32";
    return std::string(folder, length);
}

std::string CommonAppDataFolder() {
    char folder[MAX_PATH];
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, folder))) {
        throw Error(ErrorKind::FolderError, Text(TextId::NoCommonAppDataFolder));
    }
    std::string path(folder);
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

} // namespace orvanel

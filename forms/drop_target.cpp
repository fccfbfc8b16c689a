// Registering a window as a drop target for files from Explorer.
#include "forms/drop_target.h"

#include <shellapi.h>

namespace orvanel {

namespace {

// Messages a drop from a process of lower integrity needs (WM_COPYGLOBALDATA is undocumented).
constexpr UINT kDropMessages[] = {WM_DROPFILES, WM_COPYDATA, 0x0049};
constexpr DWORD kMessageFilterAllow = 1;

// Windows 7 and later filter per window; Vista per process; older systems not at all.
using ChangeWindowMessageFilterExFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
using ChangeWindowMessageFilterFunction = BOOL(WINAPI*)(UINT, DWORD);

} // namespace

void AcceptDroppedFiles(HWND window) {
    ::DragAcceptFiles(window, TRUE);
    HMODULE user32 = ::GetModuleHandleA("user32.dll");
    if (!user32) return;
    const auto perWindow = reinterpret_cast<ChangeWindowMessageFilterExFunction>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "ChangeWindowMessageFilterEx")));
    const auto perProcess = reinterpret_cast<ChangeWindowMessageFilterFunction>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "ChangeWindowMessageFilter")));
    for (UINT message : kDropMessages) {
        if (perWindow) {
            perWindow(window, message, kMessageFilterAllow, nullptr);
        } else if (perProcess) {
            perProcess(message, kMessageFilterAllow);
        }
    }
}

} // namespace orvanel

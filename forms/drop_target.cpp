// Registering a window as a drop target for files from Explorer.
#include "forms/drop_target.h"

#include "platform/system_function.h"

#include <shellapi.h>

namespace orvanel {

namespace {

// The messages a drop from a process of lower integrity needs, and no other: WM_DROPFILES and
// WM_COPYGLOBALDATA (undocumented), which carries the drop's names across.
constexpr UINT kDropMessages[] = {WM_DROPFILES, 0x0049};
constexpr DWORD kMessageFilterAllow = 1;

} // namespace

void AcceptDroppedFiles(HWND window) {
    ::DragAcceptFiles(window, TRUE);
    // Windows 7 and later filter per window; Vista per process; older systems not at all.
    const auto perWindow = SystemFunction<BOOL WINAPI(HWND, UINT, DWORD, void*)>(
        "user32.dll", "ChangeWindowMessageFilterEx");
    const auto perProcess =
        SystemFunction<BOOL WINAPI(UINT, DWORD)>("user32.dll", "ChangeWindowMessageFilter");
    for (UINT message : kDropMessages) {
        if (perWindow) {
            perWindow(window, message, kMessageFilterAllow, nullptr);
        } else if (perProcess) {
            perProcess(message, kMessageFilterAllow);
        }
    }
}

} // namespace orvanel

// The machine-wide lock that every change of the logon state takes, so that one run at a time
// changes it: a named mutex in the Global\ namespace that only SYSTEM and Administrators open.
#pragma once

#include "platform/handles.h"

#include <windows.h>

namespace orvanel {

// Holds a named mutex, waited for at most waitMilliseconds; released when the object goes. A
// mutex its last owner left without releasing it (a killed run) is had as well. The same thread
// may take it again while it holds it. Raises Error(LockError) when it cannot be had in time or
// at all, having changed nothing.
class [[nodiscard]] MachineLock {
public:
    MachineLock(const char* name, DWORD waitMilliseconds);

private:
    struct Traits {
        static HANDLE Invalid() noexcept { return nullptr; }
        static bool IsValid(HANDLE h) noexcept { return h != nullptr; }
        static void Close(HANDLE h) noexcept {
            ::ReleaseMutex(h);
            ::CloseHandle(h);
        }
    };
    UniqueHandle<HANDLE, Traits> held_;
};

// The lock of the logon state (the classic logon values, the newer logon screens, their record
// and the files Orvanel keeps for them), waited for at most 30 seconds.
[[nodiscard]] MachineLock LockLogonState();

} // namespace orvanel

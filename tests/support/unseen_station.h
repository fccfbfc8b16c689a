// A window station no one sees, as services and SYSTEM startup scripts run on: made by the test
// (CreateWindowStation reports no WSF_VISIBLE), with a desktop to start programs on or a
// stretch of this process's own life spent on it.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <string>

namespace orvanel::test {

struct WindowStationTraits {
    static HWINSTA Invalid() noexcept { return nullptr; }
    static bool IsValid(HWINSTA h) noexcept { return h != nullptr; }
    static void Close(HWINSTA h) noexcept { ::CloseWindowStation(h); }
};
using CloseWindowStationOnExit = UniqueHandle<HWINSTA, WindowStationTraits>;

struct DesktopTraits {
    static HDESK Invalid() noexcept { return nullptr; }
    static bool IsValid(HDESK h) noexcept { return h != nullptr; }
    static void Close(HDESK h) noexcept { ::CloseDesktop(h); }
};
using CloseDesktopOnExit = UniqueHandle<HDESK, DesktopTraits>;

class UnseenStation {
public:
    // A new station named after this process and a counter, with the desktop "Default" on it;
    // throws when either cannot be made.
    UnseenStation();
    UnseenStation(const UnseenStation&) = delete;
    UnseenStation& operator=(const UnseenStation&) = delete;

    HWINSTA Station() const { return station_.Get(); }
    HDESK Desktop() const { return desktop_.Get(); }
    // "station\desktop", as STARTUPINFO.lpDesktop names it.
    const std::string& DesktopPath() const { return desktopPath_; }

private:
    CloseWindowStationOnExit station_;
    CloseDesktopOnExit desktop_;
    std::string desktopPath_;
};

// This process on another window station while it lives, then back on the one it had.
class ProcessOnStation {
public:
    explicit ProcessOnStation(HWINSTA station);
    ~ProcessOnStation();
    ProcessOnStation(const ProcessOnStation&) = delete;
    ProcessOnStation& operator=(const ProcessOnStation&) = delete;

private:
    HWINSTA previous_;
};

// A program's run on a desktop, its standard error a pipe.
struct UnattendedRun {
    DWORD exitCode = 0;
    std::string standardError;
    bool showedABox = false; // a dialog window of the program appeared on that desktop
    bool endedByItself = false;
};
// Starts commandLine on desktopPath with standard error into a pipe and waits up to
// timeoutMilliseconds for its end, looking out for its dialog windows on desktop meanwhile; a
// program that has not ended by then is ended (endedByItself false).
UnattendedRun RunUnattended(const std::string& commandLine, const UnseenStation& where,
                            DWORD timeoutMilliseconds);

} // namespace orvanel::test

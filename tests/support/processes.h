// Starting programs from a test: Windows programs of this Wine prefix, waited for, and host
// (Unix) programs, which Wine starts without a handle to wait on.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace orvanel::test {

// Starts a Windows program with CreateProcessA's creation flags; false when it cannot be started.
// The caller owns the handles in process.
bool StartProgram(const std::string& commandLine, DWORD flags, PROCESS_INFORMATION& process);
bool StartProgram(const std::wstring& commandLine, DWORD flags, PROCESS_INFORMATION& process);
// Runs a Windows program and waits for it; returns its exit code. Throws when it cannot be
// started or does not end in time (it is ended then).
DWORD RunProgram(const std::string& commandLine, DWORD timeoutMilliseconds = 60000);
// The same, with beforeItRuns(processId) called once the process exists and before it runs:
// there a test starts watching for the windows the process will show.
DWORD RunProgram(const std::string& commandLine, const std::function<void(DWORD)>& beforeItRuns,
                 DWORD timeoutMilliseconds = 60000);

// The same with a UTF-16 command line, for parameters the ANSI code page cannot represent.
DWORD RunProgram(const std::wstring& commandLine, const std::function<void(DWORD)>& beforeItRuns,
                 DWORD timeoutMilliseconds = 60000);

// Starts a host program (e.g. "/usr/bin/chattr ..."); callers watch for its effect. False when
// it could not be started.
bool StartHostProgram(const std::string& commandLine);

} // namespace orvanel::test

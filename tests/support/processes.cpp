// Starting programs from a test.
#include "support/processes.h"

#include "platform/handles.h"

#include <stdexcept>

namespace orvanel::test {

// Starts programs with CreateProcess, in its ANSI or wide form according to the command line's
// character type. The RunProgram overloads all end in one template that creates the process
// suspended, gives its id to the callback, resumes it, waits and returns the exit code.
// StartHostProgram only starts the program and closes both handles.
bool StartProgram(const std::string& commandLine, DWORD flags, PROCESS_INFORMATION& process) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string mutableLine = commandLine;
    return ::CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, FALSE, flags, nullptr,
                            nullptr, &startup, &process) != FALSE;
}

bool StartProgram(const std::wstring& commandLine, DWORD flags, PROCESS_INFORMATION& process) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line it is given, so it gets a copy and the
    // caller's string stays as it was.
    std::wstring mutableLine = commandLine;
    return ::CreateProcessW(nullptr, &mutableLine[0], nullptr, nullptr, FALSE, flags, nullptr,
                            nullptr, &startup, &process) != FALSE;
}

namespace {

// Starts the program suspended, lets beforeItRuns see it, runs it and waits for its end.
template <typename Text>
DWORD RunSuspended(const Text& commandLine, const std::function<void(DWORD)>& beforeItRuns,
                   DWORD timeoutMilliseconds) {
    PROCESS_INFORMATION process = {};
    if (!StartProgram(commandLine, CREATE_SUSPENDED, process)) {
        throw std::runtime_error("cannot start a program");
    }
    // Owned from here on, so that both handles are closed on the time-out's throw as well as on
    // return.
    const CloseHandleOnExit processHandle(process.hProcess);
    const CloseHandleOnExit threadHandle(process.hThread);
    // The main thread has not run yet, so no window can appear before the callback has set up its
    // watch. An empty callback is skipped.
    if (beforeItRuns) beforeItRuns(process.dwProcessId);
    ::ResumeThread(process.hThread);
    // Any result but a signalled process, a failed wait included, ends the program and throws, so
    // the 99 given to it is not returned as an exit code.
    if (::WaitForSingleObject(process.hProcess, timeoutMilliseconds) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 99);
        throw std::runtime_error("a program timed out");
    }
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}

} // namespace

DWORD RunProgram(const std::string& commandLine, DWORD timeoutMilliseconds) {
    // nullptr becomes an empty std::function, which RunSuspended does not call.
    return RunProgram(commandLine, nullptr, timeoutMilliseconds);
}

DWORD RunProgram(const std::string& commandLine, const std::function<void(DWORD)>& beforeItRuns,
                 DWORD timeoutMilliseconds) {
    return RunSuspended(commandLine, beforeItRuns, timeoutMilliseconds);
}

DWORD RunProgram(const std::wstring& commandLine, const std::function<void(DWORD)>& beforeItRuns,
                 DWORD timeoutMilliseconds) {
    return RunSuspended(commandLine, beforeItRuns, timeoutMilliseconds);
}

bool StartHostProgram(const std::string& commandLine) {
    PROCESS_INFORMATION process = {};
    if (!StartProgram(commandLine, 0, process)) return false;
    // Closing the handles does not end the program; it runs on unobserved.
    const CloseHandleOnExit processHandle(process.hProcess);
    const CloseHandleOnExit threadHandle(process.hThread);
    return true;
}

} // namespace orvanel::test

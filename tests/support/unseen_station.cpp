// A window station no one sees, and programs run there with their standard error in a pipe.
#include "support/unseen_station.h"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace orvanel::test {

namespace {

// Makes a window station with a desktop of its own and runs programs there, recording their
// standard error, exit code and whether a dialog appeared. While a program runs, a reader thread
// empties the pipe and the calling thread polls for the program's end, its dialogs and the time
// limit. The result is returned only after the reader has finished.
std::string NewStationName() {
    static std::atomic<int> counter{0};
    return "OrvanelUnseen" + std::to_string(::GetCurrentProcessId()) + "_" +
           std::to_string(++counter);
}

// Passed through the enumeration's LPARAM: the process id goes in and the answer comes back out.
struct DialogSearch {
    DWORD processId;
    bool found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<DialogSearch*>(context);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof className);
    // "#32770" is the system's window class for dialogs, message boxes included. A class name too
    // long for the buffer is cut to 15 characters, so it cannot match by accident.
    if (process == search->processId && std::string(className) == "#32770") {
        search->found = true;
        // FALSE stops the enumeration, as one match is enough.
        return FALSE;
    }
    return TRUE;
}

bool HasDialogOn(HDESK desktop, DWORD processId) {
    DialogSearch search{processId, false};
    ::EnumDesktopWindows(desktop, MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

UnseenStation::UnseenStation() {
    const std::string name = NewStationName();
    station_.Reset(::CreateWindowStationA(name.c_str(), 0, WINSTA_ALL_ACCESS, nullptr));
    if (!station_) throw std::runtime_error("cannot create a window station");
    // A desktop is made on the calling process's station.
    const ProcessOnStation onIt(station_.Get());
    // The new desktop lands on the station onIt has just switched to. onIt switches the process
    // back when the constructor is left, by the throw below as well.
    desktop_.Reset(::CreateDesktopA("Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr));
    if (!desktop_) throw std::runtime_error("cannot create a desktop");
    desktopPath_ = name + "\\Default";
}

// The old station is noted before the switch. If the switch fails, the constructor throws and the
// destructor does not run, so nothing is switched back.
ProcessOnStation::ProcessOnStation(HWINSTA station) : previous_(::GetProcessWindowStation()) {
    if (!::SetProcessWindowStation(station))
        throw std::runtime_error("cannot move to the window station");
}

ProcessOnStation::~ProcessOnStation() {
    ::SetProcessWindowStation(previous_);
}

UnattendedRun RunUnattended(const std::string& commandLine, const UnseenStation& where,
                            DWORD timeoutMilliseconds) {
    // Makes both pipe ends inheritable; the read end then loses that again, since the program
    // needs only the write end.
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        throw std::runtime_error("cannot create a pipe");
    const CloseHandleOnExit reading(readEnd);
    CloseHandleOnExit writing(writeEnd);
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    std::string desktop = where.DesktopPath();
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // lpDesktop is a pointer to non-const text, hence the local copy of the path.
    startup.lpDesktop = &desktop[0];
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = writeEnd;
    std::string mutableLine = commandLine;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process))
        throw std::runtime_error("cannot start " + commandLine);
    const CloseHandleOnExit processHandle(process.hProcess);
    const CloseHandleOnExit threadHandle(process.hThread);
    writing.Reset(); // the pipe ends when the program's copy of its write end closes

    UnattendedRun run;
    // Reads while the program runs: a program that filled the pipe would otherwise block in its
    // write and never end. The loop stops when ReadFile fails after the last write end has closed.
    std::thread reader([&] {
        char buffer[4096];
        DWORD read = 0;
        while (::ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
            run.standardError.append(buffer, read);
    });
    const DWORD start = ::GetTickCount();
    for (;;) {
        // The wait doubles as the pause between two looks for a dialog, so the program's end is
        // noticed at once and dialogs within about 50 milliseconds.
        if (::WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
            run.endedByItself = true;
            break;
        }
        if (HasDialogOn(where.Desktop(), process.dwProcessId)) run.showedABox = true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 milliseconds.
        if (::GetTickCount() - start > timeoutMilliseconds) {
            ::TerminateProcess(process.hProcess, 99);
            ::WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
    }
    // The reader writes into run, so it must be finished before run is returned; after the join
    // the text is complete.
    reader.join();
    ::GetExitCodeProcess(process.hProcess, &run.exitCode);
    return run;
}

} // namespace orvanel::test

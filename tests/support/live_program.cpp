// A program driven from outside while it runs.
#include "support/live_program.h"

#include "support/processes.h"
#include "support/window_watcher.h"

#include <stdexcept>
#include <vector>

namespace orvanel::test {

namespace {

// Starts a program, types at it through the system's input queue and sees to it that it ends. Both
// constructors hand the new process to Adopt, which keeps the process handle and id that the other
// methods rely on to wait, to find windows and to recognise the program in the foreground. A test
// typically finds a window, types, waits for the input to be taken and closes; the destructor ends
// whatever still runs.
INPUT KeyInput(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, 0));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

} // namespace

LiveProgram::LiveProgram(const std::string& commandLine) {
    PROCESS_INFORMATION process = {};
    if (!StartProgram(commandLine, 0, process))
        throw std::runtime_error("cannot start " + commandLine);
    Adopt(process);
}

LiveProgram::LiveProgram(const std::wstring& commandLine) {
    PROCESS_INFORMATION process = {};
    if (!StartProgram(commandLine, 0, process)) throw std::runtime_error("cannot start a program");
    Adopt(process);
}

// Takes over both handles: the process handle is kept for the object's lifetime, the thread handle
// is closed on return.
void LiveProgram::Adopt(const PROCESS_INFORMATION& process) {
    process_.Reset(process.hProcess);
    const CloseHandleOnExit thread(process.hThread);
    processId_ = process.dwProcessId;
}

LiveProgram::~LiveProgram() {
    if (Running()) {
        ::TerminateProcess(process_.Get(), 99);
        ::WaitForSingleObject(process_.Get(), 5000);
    }
}

HWND LiveProgram::WaitForWindow(const std::string& className, const std::string& caption,
                                DWORD timeoutMilliseconds) const {
    // The qualifier is needed because this method hides the namespace's function of the same name.
    return test::WaitForWindow(className, caption, nullptr, timeoutMilliseconds, processId_);
}

bool LiveProgram::Running() const {
    // A zero timeout only polls: the handle is signalled once the process has ended.
    return ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

void LiveProgram::Type(HWND window, const KeyChord& chord) const {
    DWORD foregroundProcess = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &foregroundProcess);
    // Bringing window forward while a dialog of the program is in front would take the keys away
    // from that dialog.
    if (foregroundProcess != processId_) ::SetForegroundWindow(window);
    std::vector<INPUT> inputs;
    for (WORD modifier : chord.modifiers)
        inputs.push_back(KeyInput(modifier, false));
    inputs.push_back(KeyInput(chord.key, false));
    inputs.push_back(KeyInput(chord.key, true));
    // Modifiers are released in reverse, after the key: Ctrl and Shift with O gives Ctrl, Shift, O
    // down, then O, Shift, Ctrl up. Sent in one call, the events are not interleaved with other
    // input.
    for (auto modifier = chord.modifiers.rbegin(); modifier != chord.modifiers.rend(); ++modifier)
        inputs.push_back(KeyInput(*modifier, true));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void LiveProgram::WaitForInputTaken(HWND window) const {
    // A message sent to the program is handled before its queued input, so one answer proves
    // nothing; each further answer means the loop came back for more after a key.
    for (int round = 0; round < 4; ++round) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
        ::Sleep(1);
    }
}

DWORD LiveProgram::CloseAndWait(HWND window, DWORD timeoutMilliseconds) {
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    // WM_CLOSE is only posted, so the timeout covers all the program does to close.
    // TerminateProcess does not wait either, hence the second wait before the exit code is read.
    if (::WaitForSingleObject(process_.Get(), timeoutMilliseconds) != WAIT_OBJECT_0) {
        ::TerminateProcess(process_.Get(), 99);
        ::WaitForSingleObject(process_.Get(), 5000);
    }
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process_.Get(), &exitCode);
    return exitCode;
}

} // namespace orvanel::test

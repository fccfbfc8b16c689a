// A program of this Wine prefix started and driven from outside while it runs: its main window
// found, keys typed at it as input the system queues, and its exit code taken when it closes.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <string>
#include <vector>

namespace orvanel::test {

// A key with the modifiers held while it is pressed, e.g. {'O', {VK_CONTROL}}.
struct KeyChord {
    WORD key;
    std::vector<WORD> modifiers;
};

class LiveProgram {
public:
    // Starts the program; throws when it cannot be started.
    explicit LiveProgram(const std::string& commandLine);
    // The same with a UTF-16 command line, for a program whose path the ANSI code page cannot
    // represent.
    explicit LiveProgram(const std::wstring& commandLine);
    // Ends a program that is still running.
    ~LiveProgram();
    LiveProgram(const LiveProgram&) = delete;
    LiveProgram& operator=(const LiveProgram&) = delete;

    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_.Get(); }
    // Waits for the program's visible top-level window of className and caption; null when none
    // appeared.
    HWND WaitForWindow(const std::string& className, const std::string& caption,
                       DWORD timeoutMilliseconds = 20000) const;
    bool Running() const;
    // Types the chord through the system's input queue, at window unless a window of the
    // program (a box, a dialog) is already in front.
    void Type(HWND window, const KeyChord& chord) const;
    // Waits until the program took up what was typed: it answered window's messages several
    // times after the keys were queued (a box or dialog's own loop answers them too).
    void WaitForInputTaken(HWND window) const;
    // Asks window to close and waits for the end; returns the exit code (99 after a timeout,
    // when the program is ended).
    DWORD CloseAndWait(HWND window, DWORD timeoutMilliseconds = 20000);

private:
    void Adopt(const PROCESS_INFORMATION& process);

    CloseHandleOnExit process_;
    DWORD processId_ = 0;
};

} // namespace orvanel::test

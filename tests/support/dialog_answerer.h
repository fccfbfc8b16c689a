// Finds a dialog box (a message box or modal dialog) from a thread of its own and answers it,
// so that a test never blocks on one.
#pragma once

#include "support/window_watcher.h"

#include <windows.h>

#include <string>

namespace orvanel::test {

class DialogAnswerer {
public:
    // Watches for a top-level "#32770" window captioned caption, of this process unless another
    // is named, and answers it by clicking the button with buttonId once it is seen.
    explicit DialogAnswerer(std::string caption, int buttonId = IDOK,
                            DWORD processId = ::GetCurrentProcessId());
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // Waits until a box was answered; false when none appeared in time.
    bool WaitAnswered(DWORD timeoutMilliseconds = 20000);
    // The box's message text (empty for dialogs without a message box's text control).
    std::string Text() const { return text_; }
    // Whether the box showed an icon, and which process showed it.
    bool HadIcon() const { return hadIcon_; }
    DWORD ProcessId() const { return processId_; }
    HWND Owner() const { return owner_; }

private:
    void Answer(HWND box);

    int buttonId_;
    std::string text_;
    bool hadIcon_ = false;
    DWORD processId_ = 0;
    HWND owner_ = nullptr;
    WindowWatcher watcher_; // last: its thread ends before the fields it fills go
};

} // namespace orvanel::test

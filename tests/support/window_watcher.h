// Finds a top-level window from a thread of its own and runs an action on it there, so that a
// test can look at and answer a modal window (a form, a common dialog, a message box) while the
// test's own thread is inside that window's modal loop.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orvanel::test {

class WindowWatcher {
public:
    // Waits for a visible top-level window of className and caption, of this process unless
    // another is named, then runs action(window) on the watcher's thread.
    WindowWatcher(std::string className, std::string caption, std::function<void(HWND)> action,
                  DWORD processId = ::GetCurrentProcessId());
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    // Whether the window was found and the action has run.
    bool Done() const { return done_; }

private:
    std::string className_;
    std::string caption_;
    std::function<void(HWND)> action_;
    DWORD processId_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// A visible top-level window of processId with className and caption (and owner, unless null);
// null when there is none.
HWND FindTopLevelWindow(const std::string& className, const std::string& caption, HWND owner,
                        DWORD processId);
// A visible top-level window with className and caption (and owner, unless null), of this
// process unless another is named, waited for up to timeoutMilliseconds; null when none appeared.
HWND WaitForWindow(const std::string& className, const std::string& caption, HWND owner = nullptr,
                   DWORD timeoutMilliseconds = 20000, DWORD processId = ::GetCurrentProcessId());
// Polls until condition() holds; false when it did not within timeoutMilliseconds.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds = 10000);

// The first descendant of root of className (compared ignoring case); null when there is none.
HWND FindDescendant(HWND root, const char* className);
// The first descendant of root of className (compared ignoring case) whose text is text.
HWND FindDescendant(HWND root, const char* className, const std::string& text);
// The children of parent, not theirs, in z-order (for controls, the tab order).
std::vector<HWND> ChildrenOf(HWND parent);
// Selects the item of the first list view inside root whose text starts with prefix, as a click
// on it would; false when there is no such item.
bool SelectListItem(HWND root, const char* prefix);

std::string ClassNameOf(HWND window);
std::string TextOf(HWND window);
// Posts a key press (down, then up) to window, as typing it would.
void PostKey(HWND window, UINT virtualKey);

} // namespace orvanel::test

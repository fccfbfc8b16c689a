// Finds a top-level window from a thread of its own and runs an action on it.
#include "support/window_watcher.h"

#include <commctrl.h>

#include <vector>

namespace orvanel::test {

namespace {

// Criteria and result of one search, carried through the single LPARAM that EnumWindows passes on.
// The pointers only borrow the caller's strings; that holds because EnumWindows returns before
// FindTopLevelWindow does.
struct Search {
    const std::string* className;
    const std::string* caption;
    HWND owner;
    DWORD processId;
    HWND found;
};

// TRUE asks for the next window and FALSE ends the enumeration, so found keeps the first match and
// stays null when none fits.
BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // These checks come first because TextOf below sends messages and may wait for a busy thread;
    // other processes' windows and hidden ones are never asked.
    if (process != search->processId || !::IsWindowVisible(window)) return TRUE;
    if (ClassNameOf(window) != *search->className || TextOf(window) != *search->caption)
        return TRUE;
    if (search->owner && ::GetWindow(window, GW_OWNER) != search->owner) return TRUE;
    search->found = window;
    return FALSE;
}

struct DescendantSearch {
    const char* className;
    const std::string* text; // null: any text
    HWND found;
};

BOOL CALLBACK MatchDescendant(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<DescendantSearch*>(context);
    // Unlike MatchWindow, which compares class names exactly, this ignores case.
    if (_stricmp(ClassNameOf(window).c_str(), search->className) != 0) return TRUE;
    if (search->text && TextOf(window) != *search->text) return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND FindTopLevelWindow(const std::string& className, const std::string& caption, HWND owner,
                        DWORD processId) {
    Search search{&className, &caption, owner, processId, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

WindowWatcher::WindowWatcher(std::string className, std::string caption,
                             std::function<void(HWND)> action, DWORD processId)
    : className_(std::move(className)), caption_(std::move(caption)), action_(std::move(action)),
      processId_(processId), thread_([this] {
          // This thread starts inside the initializer list. thread_ must stay the last member of
          // the class, so that the strings, the action and both flags exist before the loop reads
          // them.
          while (!stop_) {
              if (HWND window = FindTopLevelWindow(className_, caption_, nullptr, processId_)) {
                  action_(window);
                  // Set only after the action has returned, so Done() also means its effects are
                  // there. The thread then ends: the action runs at most once.
                  done_ = true;
                  return;
              }
              ::Sleep(20);
          }
      }) {}

// Blocks until the thread has ended, which includes an action still running; without the join,
// destroying a running std::thread would terminate the process.
WindowWatcher::~WindowWatcher() {
    stop_ = true;
    thread_.join();
}

HWND WaitForWindow(const std::string& className, const std::string& caption, HWND owner,
                   DWORD timeoutMilliseconds, DWORD processId) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            return (found = FindTopLevelWindow(className, caption, owner, processId)) != nullptr;
        },
        timeoutMilliseconds);
    return found;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        // Tested before the clock, so the condition is tried at least once even with a timeout of
        // 0.
        if (condition()) return true;
        // The unsigned difference survives the tick count's wrap: start 0xFFFFFFF0 and now 0x10
        // give 0x20, 32 ms.
        if (::GetTickCount() - start >= timeoutMilliseconds) return false;
        ::Sleep(20);
    }
}

HWND FindDescendant(HWND root, const char* className) {
    DescendantSearch search{className, nullptr, nullptr};
    ::EnumChildWindows(root, MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDescendant(HWND root, const char* className, const std::string& text) {
    DescendantSearch search{className, &text, nullptr};
    ::EnumChildWindows(root, MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

bool SelectListItem(HWND root, const char* prefix) {
    HWND list = FindDescendant(root, "SysListView32");
    if (!list) return false;
    LVFINDINFOA find = {};
    find.flags = LVFI_PARTIAL | LVFI_STRING;
    find.psz = prefix;
    // -1 starts the search before the first item. The system does not marshal the structure's
    // pointer, so the list must belong to this process.
    const auto index = ::SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(&find));
    if (index < 0) return false;
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    return ::SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

std::string ClassNameOf(HWND window) {
    char name[256] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    // WM_GETTEXT reaches windows of other threads too; the timeout keeps a watcher from
    // blocking on a thread that is waiting for the watcher.
    DWORD_PTR length = 0;
    // A window that does not answer within the second counts as having no text.
    if (!::SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 1000, &length))
        return {};
    // One byte more for the terminating NUL. The buffer starts zeroed, so a second message that
    // times out gives the empty text.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_NORMAL, 1000, &copied);
    return text.data();
}

void PostKey(HWND window, UINT virtualKey) {
    // The scan code goes into bits 16 to 23 beside a repeat count of 1; the key-up also sets bits
    // 30 and 31 (was down, is being released). With scan code 0x1C that is 0x001C0001, then
    // 0xC01C0001.
    const UINT scanCode = ::MapVirtualKeyA(virtualKey, 0);
    ::PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
    ::PostMessageA(window, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | (3u << 30));
}

} // namespace orvanel::test

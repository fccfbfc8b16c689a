// Finds a dialog box from a thread of its own and answers it.
#include "support/dialog_answerer.h"

#include <vector>

namespace orvanel::test {

namespace {

constexpr int kMessageTextId = 0xFFFF;
constexpr int kMessageIconId = 0x0440;

struct Search {
    const std::string* caption;
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (std::string(className) != "#32770" || !::IsWindowVisible(window)) return TRUE;
    std::vector<char> caption(::GetWindowTextLengthA(window) + 1);
    ::GetWindowTextA(window, caption.data(), static_cast<int>(caption.size()));
    if (*search->caption != caption.data()) return TRUE;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId) return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

DialogAnswerer::DialogAnswerer(std::string caption, int buttonId, DWORD processId)
    : caption_(std::move(caption)), buttonId_(buttonId), wantedProcess_(processId),
      watcher_([this] { Watch(); }) {}

DialogAnswerer::~DialogAnswerer() {
    stop_ = true;
    watcher_.join();
}

void DialogAnswerer::Watch() {
    while (!stop_ && !answered_) {
        Search search{&caption_, wantedProcess_, nullptr};
        ::EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            HWND box = search.found;
            char text[4096] = {};
            ::GetDlgItemTextA(box, kMessageTextId, text, sizeof text);
            text_ = text;
            hadIcon_ = ::GetDlgItem(box, kMessageIconId) != nullptr;
            ::GetWindowThreadProcessId(box, &processId_);
            owner_ = ::GetWindow(box, GW_OWNER);
            HWND button = ::GetDlgItem(box, buttonId_);
            ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId_, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button));
            answered_ = true;
            return;
        }
        ::Sleep(20);
    }
}

bool DialogAnswerer::WaitAnswered(DWORD timeoutMilliseconds) {
    const DWORD start = ::GetTickCount();
    while (!answered_ && ::GetTickCount() - start < timeoutMilliseconds)
        ::Sleep(10);
    return answered_;
}

} // namespace orvanel::test

// Message dialogs centred on the screen: a message box moved there as it first activates.
#include "forms/message_dialog.h"

#include "forms/application.h"
#include "platform/text_code_page.h"

#include <string>
#include <utility>

namespace orvanel {

namespace {

// Set while the user-interface thread shows a box that is to be centred: the hook, and whether
// it has already moved the box.
struct CentringHook {
    HHOOK hook = nullptr;
    bool moved = false;
};
CentringHook* centring = nullptr;

void CentreIfFirstBox(int code, WPARAM wParam) {
    if (code == HCBT_ACTIVATE && centring && !centring->moved) {
        auto box = reinterpret_cast<HWND>(wParam);
        char className[8] = {};
        ::GetClassNameA(box, className, sizeof className);
        if (std::string(className) == "#32770") {
            centring->moved = true;
            RECT bounds = {};
            ::GetWindowRect(box, &bounds);
            const int width = bounds.right - bounds.left;
            const int height = bounds.bottom - bounds.top;
            ::SetWindowPos(box, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                           (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

LRESULT CALLBACK CentreOnFirstActivation(int code, WPARAM wParam, LPARAM lParam) {
    HHOOK hook = centring ? centring->hook : nullptr;
    Application::Instance().Guarded([&] { CentreIfFirstBox(code, wParam); });
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

// Centres the first dialog box this thread activates while it lives.
class CentreNextBoxOnScreen {
public:
    CentreNextBoxOnScreen() : previous_(std::exchange(centring, &state_)) {
        state_.hook =
            ::SetWindowsHookExA(WH_CBT, CentreOnFirstActivation, nullptr, ::GetCurrentThreadId());
    }
    ~CentreNextBoxOnScreen() {
        if (state_.hook) ::UnhookWindowsHookEx(state_.hook);
        centring = previous_;
    }
    CentreNextBoxOnScreen(const CentreNextBoxOnScreen&) = delete;
    CentreNextBoxOnScreen& operator=(const CentreNextBoxOnScreen&) = delete;

private:
    CentringHook state_;
    CentringHook* previous_;
};

} // namespace

void ShowErrorDialog(HWND owner, const std::string& caption, const std::string& text) {
    CentreNextBoxOnScreen centre;
    ::MessageBoxW(owner, WideText(text).c_str(), WideText(caption).c_str(), MB_OK | MB_ICONERROR);
}

} // namespace orvanel

// Base class of the program's windows.
#include "forms/form.h"

#include "forms/application.h"
#include "forms/control.h"
#include "forms/design_scale.h"
#include "forms/status_bar.h"
#include "forms/window_class.h"
#include "platform/text_code_page.h"

namespace orvanel {

namespace {

// Disables a modal form's owner while the modal loop runs, and enables it again at the end,
// before the form hides, so that the activation goes back to the owner.
class OwnerDisabledWhileModal {
public:
    explicit OwnerDisabledWhileModal(HWND owner)
        : owner_(owner), wasEnabled_(owner && ::IsWindowEnabled(owner)) {
        // An owner that was already disabled stays so at both ends. With nested modal forms, the
        // inner one must not enable a window that the outer one still holds disabled.
        if (wasEnabled_) ::EnableWindow(owner_, FALSE);
    }
    ~OwnerDisabledWhileModal() {
        if (wasEnabled_) ::EnableWindow(owner_, TRUE);
    }
    OwnerDisabledWhileModal(const OwnerDisabledWhileModal&) = delete;
    OwnerDisabledWhileModal& operator=(const OwnerDisabledWhileModal&) = delete;

private:
    HWND owner_;
    bool wasEnabled_;
};

} // namespace

Form::~Form() {
    Application::Instance().RemoveForm(*this);
    if (handle_) {
        ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        ::DestroyWindow(handle_);
    }
}

void Form::CreateForm(const char* className, const std::string& caption, DWORD style, DWORD exStyle,
                      const Bounds& outerBounds, HWND owner, HMENU menu, const FormLook& look) {
    HINSTANCE module = Application::Instance().Module();
    if (!module) module = ::GetModuleHandleW(nullptr);
    RegisterWindowClassOnce(module, WindowClass{className, WindowProc, 0,
                                                reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                                look.iconName});
    font_.Reset(CreateDesignFont(look.fontFace, look.charSet, look.fontHeight));
    Application::Instance().AddForm(*this);
    ::CreateWindowExW(exStyle, WideText(className).c_str(), WideText(caption).c_str(), style,
                      outerBounds.left, outerBounds.top, Scaled(outerBounds.width),
                      Scaled(outerBounds.height), owner, menu, module, this);
}

void Form::Show(int showCommand) {
    ::ShowWindow(handle_, showCommand);
}

RECT Form::BoundsOnScreen() const {
    RECT bounds = {};
    ::GetWindowRect(handle_, &bounds);
    return bounds;
}

RECT Form::RestoredBoundsOnScreen() const {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(handle_, &placement)) return BoundsOnScreen();
    // The placement counts from the work area of the window's monitor, not from the screen.
    RECT bounds = placement.rcNormalPosition;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    // With a 60-pixel taskbar on the monitor's left edge, rcWork.left - rcMonitor.left is 60, so a
    // placement left of 100 becomes 160 on the screen. A taskbar at the bottom gives 0 for both
    // offsets.
    if (::GetMonitorInfoA(::MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST), &monitor)) {
        ::OffsetRect(&bounds, monitor.rcWork.left - monitor.rcMonitor.left,
                     monitor.rcWork.top - monitor.rcMonitor.top);
    }
    return bounds;
}

bool Form::OnAnyMonitor(const RECT& bounds) {
    // MONITOR_DEFAULTTONULL gives null for a rectangle outside all monitors, where the other
    // defaults would name a monitor regardless. An empty rectangle counts as off screen.
    return !::IsRectEmpty(&bounds) && ::MonitorFromRect(&bounds, MONITOR_DEFAULTTONULL) != nullptr;
}

void Form::SetBoundsOnScreen(const RECT& bounds) {
    ::MoveWindow(handle_, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, TRUE);
}

int Form::RegisterControl(Control& control) {
    // Ids rise from 100 and are not reused. The map keeps a plain pointer and has no removal, so a
    // control must stay alive while its form can still receive notifications.
    const int id = nextControlId_++;
    controls_[id] = &control;
    return id;
}

void Form::SetDefaultButton(const Control& button) {
    defaultButtonId_ = button.Id();
}

int Form::ShowModal() {
    HWND previouslyActive = ::GetActiveWindow();
    modalResult_ = 0;
    {
        OwnerDisabledWhileModal ownerDisabled(::GetWindow(handle_, GW_OWNER));
        modal_ = true;
        ::ShowWindow(handle_, SW_SHOW);
        if (HWND first = ::GetNextDlgTabItem(handle_, nullptr, FALSE)) ::SetFocus(first);
        MSG message;
        while (modalResult_ == 0 && handle_) {
            const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
            if (got == -1) break;
            if (got == 0) {
                // The quit request ends the modal loop first, then the application's.
                ::PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            Application::Instance().Handle(message);
        }
        modal_ = false;
    }
    if (handle_) ::ShowWindow(handle_, SW_HIDE);
    if (previouslyActive && ::IsWindow(previouslyActive)) ::SetActiveWindow(previouslyActive);
    if (modalResult_ == 0) modalResult_ = IDCANCEL;
    return modalResult_;
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandling(message, wParam, lParam);
}

LRESULT Form::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT routed = 0;
    if (RouteMenuMessage(message, wParam, lParam, routed)) return routed;
    RouteHintMessage(message, wParam);
    switch (message) {
    case WM_SIZE:
        if (hintBar_) hintBar_->FollowParentSize();
        break;
    case WM_COMMAND:
        if (lParam != 0) {
            const auto control = controls_.find(LOWORD(wParam));
            if (control != controls_.end()) control->second->Notify(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_NEXTDLGCTL: {
        // Sent by the keyboard handling of the message loop (Tab, arrows, accelerators).
        HWND next = lParam ? reinterpret_cast<HWND>(wParam)
                           : ::GetNextDlgTabItem(handle_, ::GetFocus(), wParam != 0);
        if (next) ::SetFocus(next);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Labels, check boxes, radio buttons and disabled edits on the button-face background.
        ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    case DM_GETDEFID:
        if (defaultButtonId_ != 0) return MAKELRESULT(defaultButtonId_, DC_HASDEFID);
        break;
    case WM_CLOSE:
        if (modal_) {
            modalResult_ = IDCANCEL;
            return 0;
        }
        break;
    }
    return ::DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT Form::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        CreateControls();
        OnCreate();
        return 0;
    }
    return HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Form* form = nullptr;
    if (message == WM_NCCREATE) {
        form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    } else {
        form = reinterpret_cast<Form*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!form) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        form->handle_ = nullptr;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // Errors end the handler here: they never unwind into the system's frames.
    LRESULT result = 0;
    if (Application::Instance().Guarded(
            [&] { result = form->Dispatch(message, wParam, lParam); })) {
        return result;
    }
    return message == WM_CREATE ? 0 : ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace orvanel

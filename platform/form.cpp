// Base class of the program's windows.
#include "platform/form.h"

#include "platform/application.h"
#include "platform/control.h"
#include "platform/design_scale.h"

namespace orvanel {

// Ties a C++ object to a Win32 window. CreateForm passes the object through CreateWindowExA, and
// WindowProc stores it with the window at WM_NCCREATE. Later messages go through Dispatch, which
// builds the controls on WM_CREATE and gives the rest to HandleMessage. Notifications from
// controls come back through the ids handed out by RegisterControl.
Form::~Form() {
    // The link is cut first, so messages sent by DestroyWindow go to DefWindowProcA and not to an
    // object whose derived part is already destroyed.
    if (handle_) {
        ::SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
        ::DestroyWindow(handle_);
    }
}

void Form::CreateForm(const char* className, const std::string& caption, DWORD style, DWORD exStyle,
                      const Bounds& outerBounds, HWND owner, HMENU menu) {
    HINSTANCE module = Application::Instance().Module();
    if (!module) module = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // A class name is registered once per module; later forms with the same name reuse it.
    if (!::GetClassInfoExA(module, className, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = module;
        windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = className;
        windowClass.hIcon = ::LoadIconA(module, "MAINICON");
        ::RegisterClassExA(&windowClass);
    }
    // WM_CREATE arrives before CreateWindowExA returns, so CreateControls runs inside that call
    // and the font must exist by then.
    font_.Reset(CreateDesignFont());
    ::CreateWindowExA(exStyle, className, caption.c_str(), style, outerBounds.left, outerBounds.top,
                      Scaled(outerBounds.width), Scaled(outerBounds.height), owner, menu, module,
                      this);
}

void Form::Show(int showCommand) { ::ShowWindow(handle_, showCommand); }

RECT Form::BoundsOnScreen() const {
    RECT bounds = {};
    ::GetWindowRect(handle_, &bounds);
    return bounds;
}

void Form::SetBoundsOnScreen(int left, int top, int width, int height) {
    ::MoveWindow(handle_, left, top, width, height, TRUE);
}

int Form::RegisterControl(Control& control) {
    // The map keeps a bare pointer, so the control must live as long as notifications can arrive.
    // WM_COMMAND carries the id in 16 bits.
    const int id = nextControlId_++;
    controls_[id] = &control;
    return id;
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandling(message, wParam, lParam);
}

LRESULT Form::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // A non-zero lParam is the window of the sending control; menu and accelerator commands
        // have zero and go on to DefWindowProcA.
        if (lParam != 0) {
            const auto control = controls_.find(LOWORD(wParam));
            if (control != controls_.end()) control->second->Notify(HIWORD(wParam));
            return 0;
        }
        break;
    }
    return ::DefWindowProcA(handle_, message, wParam, lParam);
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
        form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // Set here because CreateControls needs the handle before CreateWindowExA has returned it.
        form->handle_ = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    } else {
        form = reinterpret_cast<Form*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    // Messages that come before WM_NCCREATE or after the link is cut have no form.
    if (!form) return ::DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // With the handle null, the destructor does not destroy the window a second time.
        form->handle_ = nullptr;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    // Errors end the handler here: they never unwind into the system's frames.
    try {
        return form->Dispatch(message, wParam, lParam);
    } catch (const std::exception& error) {
        Application::Instance().ShowException(error);
    }
    // Reached after a caught error; 0 for WM_CREATE lets the window come up even so, where -1
    // would abort its creation.
    return message == WM_CREATE ? 0 : ::DefWindowProcA(window, message, wParam, lParam);
}

} // namespace orvanel

// The application object.
#include "forms/application.h"

#include "forms/error_box.h"
#include "forms/form.h"
#include "platform/error_text.h"
#include "platform/text_code_page.h"

#include <commctrl.h>

#include <algorithm>

namespace orvanel {

// Runs the message loop and routes each message to the form whose top-level window holds its
// target. Handle does its work inside Guarded, which turns a std::exception into the error box so
// that the loop continues. Initialize must precede Run, which reads the stored show command. The
// form list and the main form are plain pointers, not owned, so a form has to be removed before it
// is destroyed.
Application& Application::Instance() {
    static Application application;
    return application;
}

void Application::Initialize(HINSTANCE instance, int showCommand) {
    module_ = instance;
    showCommand_ = showCommand;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
}

void Application::Run(Form& mainForm) {
    SetMainForm(mainForm);
    switch (showCommand_) {
    case SW_SHOWMAXIMIZED: mainForm.Show(SW_SHOWMAXIMIZED); break;
    case SW_SHOWMINNOACTIVE: mainForm.Show(SW_SHOWMINNOACTIVE); break;
    default: mainForm.Show(SW_SHOWNORMAL); break;
    }
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        Handle(message);
}

void Application::Handle(MSG& message) {
    Guarded([&] {
        Form* form = FormOf(message.hwnd);
        if (form && form->PreviewKey(message)) return;
        if (form && ::IsDialogMessageW(form->Handle(), &message)) return;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    });
}

void Application::Terminate() {
    ::PostQuitMessage(0);
}

void Application::Minimize() {
    if (mainForm_ && mainForm_->Handle()) ::ShowWindow(mainForm_->Handle(), SW_MINIMIZE);
}

void Application::AddForm(Form& form) {
    if (std::find(forms_.begin(), forms_.end(), &form) == forms_.end()) forms_.push_back(&form);
}

void Application::RemoveForm(const Form& form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
    // Cleared so that Minimize and ShowException do not reach a form that is gone.
    if (mainForm_ == &form) mainForm_ = nullptr;
}

Form* Application::FormOf(HWND window) const {
    if (!window) return nullptr;
    // A message usually targets a child control; the root of a button inside a group box is the
    // form's window.
    HWND root = ::GetAncestor(window, GA_ROOT);
    for (Form* form : forms_) {
        if (form->Handle() && form->Handle() == root) return form;
    }
    return nullptr;
}

bool Application::Guarded(const std::function<void()>& work) noexcept {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        // Guarded is noexcept, so an exception leaving this handler would end the process.
        try {
            ShowException(error);
        } catch (const std::exception&) {
            // Not even the box could be shown (no memory for its text): the program goes on.
        }
    }
    return false;
}

void Application::ShowException(const std::exception& error) {
    HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
    if (owner && !::IsWindowVisible(owner)) owner = nullptr;
    const std::string text = ErrorBoxText(error.what(), IsTextLeadByte);
    ShowErrorBox(owner, text, title_, MB_OK | MB_ICONERROR, title_);
}

} // namespace orvanel

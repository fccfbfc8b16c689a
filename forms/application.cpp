// The application object.
#include "forms/application.h"

#include "platform/error_text.h"
#include "forms/form.h"
#include "platform/system_text.h"

#include <commctrl.h>

namespace orvanel {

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
    while (::GetMessageA(&message, nullptr, 0, 0) > 0)
        Handle(message);
}

bool Application::ProcessMessages() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        Handle(message);
    }
    return true;
}

void Application::Handle(MSG& message) {
    if (keyPreview_ && keyPreview_(message)) return;
    HWND form = mainForm_ ? mainForm_->Handle() : nullptr;
    if (form && ::IsDialogMessageA(form, &message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
}

void Application::Terminate() {
    ::PostQuitMessage(0);
}

void Application::Minimize() {
    if (mainForm_ && mainForm_->Handle()) ::ShowWindow(mainForm_->Handle(), SW_MINIMIZE);
}

void Application::ShowException(const std::exception& error) {
    HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
    if (owner && !::IsWindowVisible(owner)) owner = nullptr;
    const std::string text = ErrorBoxText(error.what(), IsAnsiLeadByte);
    ::MessageBoxA(owner, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

} // namespace orvanel

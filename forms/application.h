// The application object: title, help file, the message loop, the forms it routes input to and
// the one guarded point through which the loop runs program code.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace orvanel {

class Form;

class Application {
public:
    static Application& Instance();

    // Records the module and the show command the process was started with.
    void Initialize(HINSTANCE instance, int showCommand);
    HINSTANCE Module() const { return module_; }

    // The title captions the error box and names the event source of its reports (error_box.h).
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& Title() const { return title_; }
    void SetHelpFile(const std::wstring& helpFile) { helpFile_ = helpFile; }
    const std::wstring& HelpFile() const { return helpFile_; }

    // Shows the main form (maximized or minimized as the process was started), then runs the
    // message loop until the quit request.
    void Run(Form& mainForm);
    // Handles one message taken from a loop (this one or a modal form's): the key preview of the
    // form it is meant for, that form's dialog keys, then its window procedure.
    void Handle(MSG& message);
    // Posts the quit request; nothing closes yet.
    void Terminate();
    // Minimizes the application to its task-bar button.
    void Minimize();
    // The form the error box belongs to; Run sets it too.
    void SetMainForm(Form& mainForm) { mainForm_ = &mainForm; }

    // A form's window exists: the loop routes its keyboard messages to it until it is removed,
    // which its destruction does.
    void AddForm(Form& form);
    void RemoveForm(const Form& form);

    // Runs program code for the message loop, its window procedures and hooks: an error ends
    // the work in the application's error box and the program goes on. False after an error.
    bool Guarded(const std::function<void()>& work) noexcept;
    // The application's error box for an error that no handler caught (on a window station no
    // one sees, its report).
    void ShowException(const std::exception& error);

private:
    Application() = default;
    // The form whose window is window or holds it; null for windows of no form.
    Form* FormOf(HWND window) const;

    HINSTANCE module_ = nullptr;
    int showCommand_ = SW_SHOWNORMAL;
    std::string title_;
    std::wstring helpFile_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> forms_;
};

} // namespace orvanel

// The application object: title, help file, the message loop and the application's error box.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace orvanel {

class Form;

class Application {
public:
    static Application& Instance();

    // Records the module and the show command the process was started with.
    void Initialize(HINSTANCE instance, int showCommand);
    HINSTANCE Module() const { return module_; }

    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& Title() const { return title_; }
    void SetHelpFile(const std::string& helpFile) { helpFile_ = helpFile; }
    const std::string& HelpFile() const { return helpFile_; }

    // Shows the main form (maximized or minimized as the process was started), then runs the
    // message loop until the quit request.
    void Run(Form& mainForm);
    // Handles every message waiting in the queue the way the loop does; false once the quit
    // request was met.
    bool ProcessMessages();
    // Posts the quit request; nothing closes yet.
    void Terminate();
    // Minimizes the application to its task-bar button.
    void Minimize();
    Form* MainForm() const { return mainForm_; }
    // The form whose window the loop's keyboard handling serves; Run sets it too.
    void SetMainForm(Form& mainForm) { mainForm_ = &mainForm; }

    // Lets a form see a keyboard message before it is dispatched (menu shortcuts, dialog keys);
    // returns true when the message was handled.
    void SetKeyPreview(std::function<bool(MSG&)> preview) { keyPreview_ = std::move(preview); }

    // The application's error box for an error that no handler caught.
    void ShowException(const std::exception& error);

private:
    Application() = default;
    void Handle(MSG& message);

    HINSTANCE module_ = nullptr;
    int showCommand_ = SW_SHOWNORMAL;
    std::string title_;
    std::string helpFile_;
    Form* mainForm_ = nullptr;
    std::function<bool(MSG&)> keyPreview_;
};

} // namespace orvanel

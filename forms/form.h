// Base class of the program's windows: one window class per form, one dispatch point.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <map>
#include <string>

namespace orvanel {

class Control;

// A window's place in the 96-dpi design: left, top, width and height.
struct Bounds {
    int left;
    int top;
    int width;
    int height;
};

class Form {
public:
    Form() = default;
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND Handle() const { return handle_; }
    void Show(int showCommand);
    // The window's outer bounds on the screen.
    RECT BoundsOnScreen() const;
    void SetBoundsOnScreen(int left, int top, int width, int height);
    // The font every control of the form uses.
    HFONT Font() const { return static_cast<HFONT>(font_.Get()); }

    // Routes a control's notifications (WM_COMMAND, WM_NOTIFY) to it.
    int RegisterControl(Control& control);

    // Shows the form as a modal window over its owner, which is disabled meanwhile, and runs
    // the modal loop until a modal result is set; returns that result. Closing the form then
    // sets the result IDCANCEL, and Enter clicks the default button.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    // The button that Enter clicks while the focus is not on another push button.
    void SetDefaultButton(const Control& button);

protected:
    // Creates the window hidden, with the design font; then CreateControls and OnCreate run
    // inside its WM_CREATE. className names the window class (one per form class).
    void CreateForm(const char* className, const std::string& caption, DWORD style, DWORD exStyle,
                    const Bounds& outerBounds, HWND owner, HMENU menu);

    virtual void CreateControls() {}
    virtual void OnCreate() {}
    // Handles what the subclass does not; DefWindowProc by default.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    DeleteObjectOnExit font_;
    std::map<int, Control*> controls_;
    int nextControlId_ = 100;
    int defaultButtonId_ = 0;
    bool modal_ = false;
    int modalResult_ = 0;
};

} // namespace orvanel

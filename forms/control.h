// Base class of the child controls a form is built from.
#pragma once

#include "forms/form.h"

#include <windows.h>

#include <string>

namespace orvanel {

class Control {
public:
    Control() = default;
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Handle() const { return handle_; }
    int Id() const { return id_; }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    // The control's text as a value, in the ANSI code page (an edit's number, a label's letter).
    std::string Text() const;
    void SetText(const std::string& text);

    // A notification (WM_COMMAND code) the control sent to its form.
    virtual void Notify(int /*code*/) {}

protected:
    // Creates the control as a child of parent (the form or a group box) at its design bounds,
    // in the form's font, with text (in the text code page) as its caption. Controls are created
    // in tab order.
    void CreateChild(Form& form, HWND parent, const char* className, const std::string& text,
                     DWORD style, DWORD exStyle, const Bounds& bounds);

    HWND handle_ = nullptr;
    int id_ = 0;
};

} // namespace orvanel

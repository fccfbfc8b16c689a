// Text controls: labels and single-line edits.
#pragma once

#include "forms/control.h"

namespace orvanel {

// A static text on one line, or word-wrapped; an "&" accelerator in it focuses the control
// created right after it.
class Label : public Control {
public:
    void Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds,
                bool wordWrap = false);
};

// A single-line edit that accepts any text.
class Edit : public Control {
public:
    void Create(Form& form, HWND parent, const std::string& text, const Bounds& bounds);
};

} // namespace orvanel

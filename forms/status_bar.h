// A status bar with one simple panel, kept at the bottom edge of its form.
#pragma once

#include "forms/control.h"

namespace orvanel {

class StatusBar : public Control {
public:
    void Create(Form& form, HWND parent, const Bounds& bounds);
    void SetSimpleText(const std::string& text);
    // The text last set (not read back: the simple panel's index differs between systems).
    const std::string& SimpleText() const { return simpleText_; }
    // Follows the form's new client size (call from the form's WM_SIZE).
    void FollowParentSize();

private:
    std::string simpleText_;
};

} // namespace orvanel

// A status bar with one simple panel, kept at the bottom edge of its form at its designed height.
#pragma once

#include "forms/control.h"

namespace orvanel {

class StatusBar : public Control {
public:
    void Create(Form& form, HWND parent, const Bounds& bounds);
    void SetSimpleText(const std::string& text);
    // The text last set (not read back: the simple panel's index differs between systems).
    const std::string& SimpleText() const { return simpleText_; }
    // Follows the form's new client size at the designed height, and repaints it whole: the
    // size grip and the text's end move with the right edge.
    void FollowParentSize();

private:
    std::string simpleText_;
    int height_ = 0;
};

} // namespace orvanel

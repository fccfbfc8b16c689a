// A status bar with one simple panel.
#include "forms/status_bar.h"

#include <commctrl.h>

namespace orvanel {

void StatusBar::Create(Form& form, HWND parent, const Bounds& bounds) {
    CreateChild(form, parent, STATUSCLASSNAMEA, "", CCS_BOTTOM | SBARS_SIZEGRIP, 0, bounds);
    ::SendMessageA(handle_, SB_SIMPLE, TRUE, 0);
}

void StatusBar::SetSimpleText(const std::string& text) {
    simpleText_ = text;
    ::SendMessageA(handle_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
}

void StatusBar::FollowParentSize() {
    ::SendMessageA(handle_, WM_SIZE, 0, 0);
}

} // namespace orvanel

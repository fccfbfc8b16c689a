// A status bar with one simple panel.
#include "platform/status_bar.h"

#include <commctrl.h>

#include <vector>

namespace orvanel {

// Runs the common status bar control in simple mode, where one text, addressed as SB_SIMPLEID,
// fills the whole bar.
void StatusBar::Create(Form& form, HWND parent, const Bounds& bounds) {
    CreateChild(form, parent, STATUSCLASSNAMEA, "", CCS_BOTTOM | SBARS_SIZEGRIP, 0, bounds);
    ::SendMessageA(handle_, SB_SIMPLE, TRUE, 0);
}

void StatusBar::SetSimpleText(const std::string& text) {
    ::SendMessageA(handle_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string StatusBar::SimpleText() const {
    const LRESULT lengths = ::SendMessageA(handle_, SB_GETTEXTLENGTHA, SB_SIMPLEID, 0);
    // The low word is the length without the terminating null, which needs the extra byte.
    std::vector<char> buffer(LOWORD(lengths) + 1);
    ::SendMessageA(handle_, SB_GETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

// The control places itself along its parent on WM_SIZE, so the parameters can stay 0.
void StatusBar::FollowParentSize() { ::SendMessageA(handle_, WM_SIZE, 0, 0); }

} // namespace orvanel

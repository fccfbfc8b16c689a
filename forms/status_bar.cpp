// A status bar with one simple panel.
#include "forms/status_bar.h"

#include "forms/design_scale.h"
#include "platform/text_code_page.h"

#include <commctrl.h>

namespace orvanel {

void StatusBar::Create(Form& form, HWND parent, const Bounds& bounds) {
    // The control would size itself to its font (a pixel taller than the design under the
    // Japanese UI font): it is placed by FollowParentSize instead.
    CreateChild(form, parent, STATUSCLASSNAMEA, "",
                CCS_NORESIZE | CCS_NOPARENTALIGN | SBARS_SIZEGRIP, 0, bounds);
    height_ = Scaled(bounds.height);
    ::SendMessageW(handle_, SB_SIMPLE, TRUE, 0);
}

void StatusBar::SetSimpleText(const std::string& text) {
    simpleText_ = text;
    ::SendMessageW(handle_, SB_SETTEXTW, SB_SIMPLEID,
                   reinterpret_cast<LPARAM>(WideText(text).c_str()));
}

void StatusBar::FollowParentSize() {
    RECT client = {};
    ::GetClientRect(::GetParent(handle_), &client);
    ::MoveWindow(handle_, 0, client.bottom - height_, client.right, height_, TRUE);
    ::InvalidateRect(handle_, nullptr, TRUE);
}

} // namespace orvanel

// Base class of the child controls.
#include "forms/control.h"

#include "forms/design_scale.h"
#include "platform/text_code_page.h"

#include <vector>

namespace orvanel {

// Wraps a child window whose state lives in the window itself; the object stores just the handle
// and the id. CreateChild must run first, since the other methods act on that handle. It registers
// the control with the form, and the id it gets back becomes the window's child identifier.
bool Control::Enabled() const {
    return ::IsWindowEnabled(handle_) != FALSE;
}
void Control::SetEnabled(bool enabled) {
    ::EnableWindow(handle_, enabled ? TRUE : FALSE);
}

bool Control::Visible() const {
    // Tests the control's own style bit; IsWindowVisible would also report false while a parent is
    // hidden.
    return (::GetWindowLongA(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}
void Control::SetVisible(bool visible) {
    ::ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
}

std::string Control::Text() const {
    // The extra character holds the terminating NUL, so the buffer is not empty even for empty
    // text.
    std::vector<char> buffer(::GetWindowTextLengthA(handle_) + 1);
    const int length = ::GetWindowTextA(handle_, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), length > 0 ? length : 0);
}

void Control::SetText(const std::string& text) {
    ::SetWindowTextA(handle_, text.c_str());
}

void Control::CreateChild(Form& form, HWND parent, const char* className, const std::string& text,
                          DWORD style, DWORD exStyle, const Bounds& bounds) {
    id_ = form.RegisterControl(*this);
    // A Unicode window, so that its caption is the text whatever the ANSI code page.
    handle_ = ::CreateWindowExW(exStyle, WideText(className).c_str(), WideText(text).c_str(),
                                WS_CHILD | WS_VISIBLE | style, Scaled(bounds.left),
                                Scaled(bounds.top), Scaled(bounds.width), Scaled(bounds.height),
                                parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                                ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
}

} // namespace orvanel

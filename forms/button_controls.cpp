// Button-based controls.
#include "forms/button_controls.h"

#include "forms/child_notifications.h"
#include "forms/design_scale.h"

namespace orvanel {

namespace {

constexpr wchar_t kOriginalProcProperty[] = L"OrvanelGroupBoxProc";

// A group box's own procedure drops its children's notifications: pass them to the form.
LRESULT CALLBACK ForwardingGroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(::GetPropW(window, kOriginalProcProperty));
    LRESULT passed = 0;
    if (PassChildMessageToForm(window, message, wParam, lParam, passed)) return passed;
    switch (message) {
    case WM_ERASEBKGND: {
        // The system's group box leaves its inside unpainted; it has the form's background.
        RECT inside;
        ::GetClientRect(window, &inside);
        ::FillRect(reinterpret_cast<HDC>(wParam), &inside, ::GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        ::RemovePropW(window, kOriginalProcProperty);
        break;
    }
    return ::CallWindowProcW(original, window, message, wParam, lParam);
}

void ForwardNotificationsToForm(HWND groupBox) {
    // A Unicode procedure, so that the caption passes through unconverted.
    const LONG_PTR original = ::SetWindowLongPtrW(
        groupBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForwardingGroupBoxProc));
    ::SetPropW(groupBox, kOriginalProcProperty, reinterpret_cast<HANDLE>(original));
}

} // namespace

void GroupBox::Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds) {
    CreateChild(form, parent, "BUTTON", caption, BS_GROUPBOX | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
                bounds);
    ForwardNotificationsToForm(handle_);
}

void RadioGroup::Item::Create(Form& form, HWND parent, const std::string& caption,
                              const Bounds& bounds, bool first) {
    // WS_GROUP on the first item starts a new group. The items after it belong to that group, so
    // selecting one clears the others and the arrow keys move among them.
    CreateChild(form, parent, "BUTTON", caption,
                BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0), 0, bounds);
}

void RadioGroup::Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds,
                        const std::vector<std::string>& items) {
    CreateChild(form, parent, "BUTTON", caption, BS_GROUPBOX | WS_CLIPSIBLINGS | WS_GROUP,
                WS_EX_CONTROLPARENT, bounds);
    ForwardNotificationsToForm(handle_);
    // Items share the room below the caption evenly, in design pixels of the group's client area.
    constexpr int kCaptionHeight = 14;
    constexpr int kMargin = 8;
    const int count = static_cast<int>(items.size());
    const int room = bounds.height - kCaptionHeight - 4;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<Item>();
        // Both edges come from the same formula, so rounding leaves no gaps or overlaps. A height
        // of 100 with 3 items gives room 82, tops 14, 41 and 68, and heights 27, 27 and 28, ending
        // at 96.
        const int top = kCaptionHeight + room * i / count;
        const int height = kCaptionHeight + room * (i + 1) / count - top;
        item->Create(form, handle_, items[i],
                     Bounds{kMargin, top, bounds.width - 2 * kMargin, height}, i == 0);
        items_.push_back(std::move(item));
    }
}

int RadioGroup::ItemIndex() const {
    for (int i = 0; i < ItemCount(); ++i) {
        if (::SendMessageA(items_[i]->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED) return i;
    }
    return -1;
}

void RadioGroup::SetItemIndex(int index) {
    // Each button is set explicitly, since BM_SETCHECK does not clear the others in the group. An
    // index that matches no item, such as -1, leaves none selected.
    for (int i = 0; i < ItemCount(); ++i) {
        ::SendMessageA(items_[i]->Handle(), BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED,
                       0);
    }
}

void CheckBox::Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds) {
    CreateChild(form, parent, "BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, bounds);
}

bool CheckBox::Checked() const {
    return ::SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
    // An unchanged state returns early, so onClick runs only for a real change.
    if (Checked() == checked) return;
    ::SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETCHECK sends no BN_CLICKED, so Notify is not reached and the handler has to be called
    // here.
    if (onClick) onClick();
}

void CheckBox::Notify(int code) {
    if (code == BN_CLICKED && onClick) onClick();
}

void Button::Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds,
                    bool isDefault) {
    form_ = &form;
    CreateChild(form, parent, "BUTTON", caption,
                (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0, bounds);
    if (isDefault) form.SetDefaultButton(*this);
}

void Button::Notify(int code) {
    if (code != BN_CLICKED) return;
    if (onClick) onClick();
    // Read after onClick, so the handler can still change modalResult, for instance to 0 to keep
    // the form open. An exception from the handler skips this step.
    if (modalResult != 0) form_->SetModalResult(modalResult);
}

void SpeedButton::Create(Form& form, HWND parent, const std::string& caption,
                         const Bounds& bounds) {
    CreateChild(form, parent, "BUTTON", caption, BS_PUSHBUTTON | BS_MULTILINE, 0, bounds);
}

void SpeedButton::Notify(int code) {
    if (code == BN_CLICKED && onClick) onClick();
}

} // namespace orvanel

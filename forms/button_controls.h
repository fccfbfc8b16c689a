// Button-based controls: group box, radio group, check box and speed button.
#pragma once

#include "forms/control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvanel {

// A framed, captioned container; the controls created inside it report to the form.
class GroupBox : public Control {
public:
    void Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds);
};

// A group box holding one radio button per item, one above the other.
class RadioGroup : public Control {
public:
    void Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds,
                const std::vector<std::string>& items);
    // Index of the selected item, -1 when none is.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemCount() const { return static_cast<int>(items_.size()); }

private:
    class Item : public Control {
    public:
        void Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds,
                    bool first);
    };
    std::vector<std::unique_ptr<Item>> items_;
};

// A check box; like a click, a change of its state from code runs onClick.
class CheckBox : public Control {
public:
    void Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds);
    bool Checked() const;
    void SetChecked(bool checked);
    void Notify(int code) override;

    std::function<void()> onClick;
};

// A push button in the tab order. A click runs onClick and then, when modalResult is not 0,
// sets it as its form's modal result (which closes a modal form).
class Button : public Control {
public:
    // A default button is the one Enter clicks (drawn with the heavier frame).
    void Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds,
                bool isDefault);
    void Notify(int code) override;

    int modalResult = 0;
    std::function<void()> onClick;

private:
    Form* form_ = nullptr;
};

// A push button that takes no focus in the tab order.
class SpeedButton : public Control {
public:
    void Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds);
    void Notify(int code) override;

    std::function<void()> onClick;
};

} // namespace orvanel

// Base class of the program's windows: one window class per form, its menu bar, its hint bar
// and the routing of shortcuts, menu commands and hints to them.
#pragma once

#include "forms/hint_map.h"
#include "platform/bounds.h"
#include "platform/handles.h"

#include <windows.h>

#include <map>
#include <string>

namespace orvanel {

class Control;
class MainMenu;
class StatusBar;

// What the program gives each of its forms from its resources and its design: the icon of the
// window class (a resource name, null for none), the face of the design font (in the text code
// page), its character set and its height in design pixels (negative: of the characters,
// positive: of the whole line, as CreateFont takes it).
struct FormLook {
    const char* iconName;
    const char* fontFace;
    BYTE charSet;
    int fontHeight;
};

class Form {
public:
    Form() = default;
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND Handle() const { return handle_; }
    void Show(int showCommand);
    // The window's outer bounds on the screen.
    RECT BoundsOnScreen() const;
    // The outer bounds on the screen the window has when not minimized or maximized.
    RECT RestoredBoundsOnScreen() const;
    void SetBoundsOnScreen(const RECT& bounds);
    // Whether any part of the bounds lies on a monitor.
    static bool OnAnyMonitor(const RECT& bounds);
    // The font every control of the form uses.
    HFONT Font() const { return font_.Get(); }

    // Routes the notifications (WM_COMMAND) a control sends, also from inside a panel or a group
    // box, to its Notify.
    int RegisterControl(Control& control);

    // A keyboard message before it is dispatched: the menu's shortcut keys, and an Alt+letter
    // that a label names but whose control cannot take the focus, which opens the menu of that
    // letter instead. True when the message was handled.
    bool PreviewKey(const MSG& message);

    // Shows the form as a modal window over its owner, which is disabled meanwhile, and runs
    // the modal loop until a modal result is set; returns that result. Closing the form then
    // sets the result IDCANCEL, and Enter clicks the default button.
    int ShowModal();
    void SetModalResult(int result) { modalResult_ = result; }
    // The button that Enter clicks while the focus is not on another push button.
    void SetDefaultButton(const Control& button);

protected:
    // Creates the window hidden, a Unicode window with the design font in the look's face; then
    // CreateControls and OnCreate run inside its WM_CREATE. className names the window class (one
    // per form class); caption is in the text code page.
    void CreateForm(const char* className, const std::string& caption, DWORD style, DWORD exStyle,
                    const Bounds& outerBounds, HWND owner, HMENU menu, const FormLook& look);

    // The menu bar, built: its commands, menus opening and item images are routed to it, and
    // its shortcut keys run its items.
    void SetMainMenu(MainMenu& menu) { menu_ = &menu; }
    // The status bar that shows the hints of the controls under the mouse and of the
    // highlighted menu item; it follows the form's size.
    void SetHintBar(StatusBar& bar) { hintBar_ = &bar; }
    void SetHint(HWND window, std::string hint) { hints_.Set(window, std::move(hint)); }

    virtual void CreateControls() {}
    virtual void OnCreate() {}
    // Handles what the subclass does not; DefWindowProc by default.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    bool RouteMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void RouteHintMessage(UINT message, WPARAM wParam);
    void ShowHint(const std::string& text);
    void ShowHintAtCursor();
    void HintTimerTick();
    bool LabelTargetCannotTakeFocus(char letter) const;

    HWND handle_ = nullptr;
    DeleteFontOnExit font_;
    std::map<int, Control*> controls_;
    int nextControlId_ = 100;
    int defaultButtonId_ = 0;
    bool modal_ = false;
    int modalResult_ = 0;
    MainMenu* menu_ = nullptr;
    StatusBar* hintBar_ = nullptr;
    HintMap hints_;
    bool menuOpen_ = false;
};

} // namespace orvanel

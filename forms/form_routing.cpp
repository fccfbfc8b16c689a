// A form's routing to its menu bar and hint bar: shortcut keys, label accelerators, menu
// commands, menus opening, item images and the hints of the mouse and the menu.
#include "forms/form.h"

#include "forms/control.h"
#include "forms/hint_text.h"
#include "forms/menu.h"
#include "forms/status_bar.h"
#include "platform/ansi_text.h"
#include "platform/system_text.h"
#include "platform/text_code_page.h"

#include <cctype>

namespace orvanel {

namespace {

constexpr UINT_PTR kHintTimer = 1;
// The timer polls for the mouse leaving the form, so a hint can linger for about this long
// afterwards.
constexpr UINT kHintTimerMilliseconds = 200;

bool KeyHeld(int virtualKey) {
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    return ::GetKeyState(virtualKey) < 0;
}

// The accelerator letter of a label's text ("上の位置(&O)：" gives 'O'), 0 when it has none.
char AcceleratorOf(const std::string& text) {
    // In "A&&B(&O)" the first ampersand sets the flag, the second clears it without giving a
    // letter, and the later "&O" gives 'O'. The first letter found wins, and a trailing ampersand
    // gives 0.
    char letter = 0;
    bool afterAmpersand = false;
    ForEachCharacter(text, IsAnsiLeadByte, [&](std::string::size_type i) {
        if (letter != 0) return;
        if (afterAmpersand) {
            afterAmpersand = false;
            // "&&" stands for the ampersand itself.
            if (text[i] != '&')
                letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
            return;
        }
        afterAmpersand = text[i] == '&';
    });
    return letter;
}

bool IsLabel(HWND window) {
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof className);
    // A class name longer than the buffer is cut to 15 characters and so cannot equal "Static".
    return ::lstrcmpiA(className, "Static") == 0;
}

} // namespace

bool Form::PreviewKey(const MSG& message) {
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        // Bit 29 is set while Alt is down. The message kind alone does not tell: F10 without Alt
        // also arrives as WM_SYSKEYDOWN.
        const bool alt = (message.lParam & (1 << 29)) != 0;
        return menu_ && menu_->HandleShortcut(static_cast<UINT>(message.wParam),
                                              KeyHeld(VK_CONTROL), alt, KeyHeld(VK_SHIFT));
    }
    if (message.message == WM_SYSCHAR && menu_ &&
        LabelTargetCannotTakeFocus(static_cast<char>(message.wParam))) {
        // The dialog keys would move the focus past the label's control to an unrelated one.
        ::PostMessageA(handle_, WM_SYSCOMMAND, SC_KEYMENU, message.wParam);
        return true;
    }
    return false;
}

bool Form::LabelTargetCannotTakeFocus(char letter) const {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // Controls are visited in the order of their ids, and the first label with the wanted letter
    // decides, even if a later label has the same letter.
    for (const auto& entry : controls_) {
        HWND label = entry.second->Handle();
        if (!label || !IsLabel(label) || AcceleratorOf(entry.second->Text()) != wanted) continue;
        // As in dialogs, a label belongs to the window that follows it in the z-order, so its
        // control must come directly after it among the siblings.
        HWND target = ::GetWindow(label, GW_HWNDNEXT);
        return !target || !::IsWindowEnabled(target) || !::IsWindowVisible(target);
    }
    return false;
}

bool Form::RouteMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!menu_) return false;
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0 || HIWORD(wParam) != 0) return false;
        menu_->ItemChosen(LOWORD(wParam));
        result = 0;
        return true;
    case WM_INITMENUPOPUP:
        if (!HIWORD(lParam)) menu_->MenuOpening(reinterpret_cast<HMENU>(wParam));
        result = 0;
        return true;
    case WM_MENUSELECT: {
        const UINT flags = HIWORD(wParam);
        const auto menu = reinterpret_cast<HMENU>(lParam);
        const MenuItem* item = nullptr;
        if (menu && flags != 0xFFFF) {
            item = (flags & MF_POPUP) ? menu_->ItemByPopup(::GetSubMenu(menu, LOWORD(wParam)))
                                      : menu_->ItemById(LOWORD(wParam));
        }
        ShowHint(item ? LongHintPart(item->Design().hint, IsTextLeadByte) : std::string());
        result = 0;
        return true;
    }
    case WM_MEASUREITEM:
        result = TRUE;
        return menu_->MeasureImage(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
        result = TRUE;
        return menu_->DrawImage(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    }
    return false;
}

void Form::RouteHintMessage(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_ENTERMENULOOP: menuOpen_ = true; break;
    case WM_EXITMENULOOP:
        menuOpen_ = false;
        ShowHint(std::string());
        break;
    case WM_SETCURSOR:
        // While a menu is open the bar belongs to the highlighted item's hint, which the mouse
        // must not overwrite.
        if (!menuOpen_) ShowHintAtCursor();
        break;
    case WM_TIMER:
        if (wParam == kHintTimer) HintTimerTick();
        break;
    }
}

void Form::ShowHint(const std::string& text) {
    // WM_SETCURSOR comes with nearly every mouse move, so an unchanged text is not set again.
    if (hintBar_ && hintBar_->SimpleText() != text) hintBar_->SetSimpleText(text);
}

void Form::ShowHintAtCursor() {
    POINT cursor;
    ::GetCursorPos(&cursor);
    // Setting a timer with the same id restarts it, so only one runs. It is needed because
    // WM_SETCURSOR stops coming once the mouse is outside the form.
    ShowHint(hints_.LongHintAt(handle_, cursor));
    ::SetTimer(handle_, kHintTimer, kHintTimerMilliseconds, nullptr);
}

// The mouse left the window: nothing of ours is under it any more.
void Form::HintTimerTick() {
    POINT cursor;
    ::GetCursorPos(&cursor);
    HWND under = ::WindowFromPoint(cursor);
    // Child controls have the form as their root and count as inside. An open menu keeps the timer
    // running for a later check.
    if (menuOpen_ || (under && ::GetAncestor(under, GA_ROOT) == handle_)) return;
    ::KillTimer(handle_, kHintTimer);
    ShowHint(std::string());
}

} // namespace orvanel

// A form's menu bar: items with captions, shortcuts, images, help contexts and hints, and the
// shortcut keys that run the items' handlers.
#pragma once

#include "platform/handles.h"

// windows.h comes first: commctrl.h needs its types.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvanel {

// The image list of a menu bar's pictures, destroyed with it.
using ImageListDestroyOnExit = ReleasedOnExit<HIMAGELIST, ::ImageList_Destroy>;

// A key combination such as Ctrl+O, F9 or Alt+F4.
struct Shortcut {
    UINT virtualKey = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    std::string text; // as the menu shows it
};

struct MenuItemDesign {
    std::string caption; // "-" for a separator
    Shortcut shortcut;
    int imageIndex = -1;
    int helpContext = 0; // 0: the top-level menu's
    bool isDefault = false;
    std::string hint;
};

class MenuItem {
public:
    MenuItem(MenuItemDesign design, UINT id) : design_(std::move(design)), id_(id) {}

    const MenuItemDesign& Design() const { return design_; }
    UINT Id() const { return id_; }
    // The context F1 asks help for: the item's own, else its top-level menu's.
    int HelpContext() const;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Checked() const;
    void SetChecked(bool checked);

    // Runs when the item is chosen, or for a menu, when it opens.
    std::function<void()> onClick;

private:
    friend class MainMenu;
    MenuItemDesign design_;
    UINT id_;
    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> items_;
    HMENU ownerMenu_ = nullptr; // the menu that holds this item
    HMENU popup_ = nullptr;     // the item's own popup, for a menu with items
};

class MainMenu {
public:
    MainMenu() = default;
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Adds a top-level menu (parent null) or an item of a menu.
    MenuItem& Add(MenuItem* parent, MenuItemDesign design);
    // Builds the menus and sets them as window's menu bar; images come from the image list
    // (owned by the caller).
    void Build(HWND window, HIMAGELIST images);
    HMENU Handle() const { return bar_; }

    MenuItem* ItemById(UINT id) const;
    MenuItem* ItemByPopup(HMENU popup) const;

    // A shortcut key, its modifiers matched exactly: runs the handlers of the item's menus,
    // outermost first, then the item's own if it is still enabled. Returns true when the key
    // was an item's shortcut.
    bool HandleShortcut(UINT virtualKey, bool ctrl, bool alt, bool shift);
    // Chosen item (WM_COMMAND from the menu).
    void ItemChosen(UINT id);
    // A menu opens (WM_INITMENUPOPUP).
    void MenuOpening(HMENU popup);
    // Owner drawing of the items' images (WM_MEASUREITEM, WM_DRAWITEM); true when handled.
    bool MeasureImage(MEASUREITEMSTRUCT& measure) const;
    bool DrawImage(const DRAWITEMSTRUCT& draw) const;

private:
    std::vector<std::unique_ptr<MenuItem>> items_;
    std::vector<MenuItem*> topLevel_;
    HMENU bar_ = nullptr;
    HWND window_ = nullptr;
    HIMAGELIST images_ = nullptr;
    UINT nextId_ = 1000;
};

} // namespace orvanel

// A form's menu bar and its shortcut keys.
#include "forms/menu.h"

#include "platform/text_code_page.h"

namespace orvanel {

namespace {
constexpr int kImageSize = 16;
} // namespace

int MenuItem::HelpContext() const {
    const MenuItem* item = this;
    // Contexts of menus in between are passed over: an item with 0 in a submenu with 12 under a
    // top-level menu with 5 gives 5.
    if (item->design_.helpContext != 0) return item->design_.helpContext;
    while (item->parent_)
        item = item->parent_;
    return item->design_.helpContext;
}

// The enabled and checked states live in the Windows menu, not in this object, so they can be read
// and set only after Build has filled in ownerMenu_.
bool MenuItem::Enabled() const {
    return (::GetMenuState(ownerMenu_, id_, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

void MenuItem::SetEnabled(bool enabled) {
    ::EnableMenuItem(ownerMenu_, id_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool MenuItem::Checked() const {
    return (::GetMenuState(ownerMenu_, id_, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void MenuItem::SetChecked(bool checked) {
    ::CheckMenuItem(ownerMenu_, id_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

MainMenu::~MainMenu() {
    if (!bar_) return;
    // The bar is taken off the window before it is destroyed, unless the window has been given
    // another menu since. DestroyMenu also destroys the popups below the bar, so items do not
    // release theirs.
    if (window_ && ::IsWindow(window_) && ::GetMenu(window_) == bar_) ::SetMenu(window_, nullptr);
    ::DestroyMenu(bar_);
}

MenuItem& MainMenu::Add(MenuItem* parent, MenuItemDesign design) {
    // Each item is allocated on its own, so the returned reference and the pointers in the
    // parents' lists stay valid while items_ grows. Menus and separators use up ids too, and items
    // added after Build do not appear in the bar.
    items_.push_back(std::make_unique<MenuItem>(std::move(design), nextId_++));
    MenuItem& item = *items_.back();
    item.parent_ = parent;
    (parent ? parent->items_ : topLevel_).push_back(&item);
    return item;
}

void MainMenu::Build(HWND window, HIMAGELIST images) {
    images_ = images;
    window_ = window;
    bar_ = ::CreateMenu();
    std::function<void(HMENU, const std::vector<MenuItem*>&)> fill =
        [&](HMENU menu, const std::vector<MenuItem*>& items) {
            for (MenuItem* item : items) {
                item->ownerMenu_ = menu;
                const MenuItemDesign& design = item->design_;
                MENUITEMINFOW info = {};
                info.cbSize = sizeof info;
                info.fMask = MIIM_ID | MIIM_FTYPE;
                info.wID = item->id_;
                info.fType = MFT_SEPARATOR;
                std::wstring text;
                if (design.caption != "-") {
                    text = WideText(design.caption);
                    if (!design.shortcut.text.empty())
                        text += L"\t" + WideText(design.shortcut.text);
                    info.fMask |= MIIM_STRING;
                    info.fType = MFT_STRING;
                    info.dwTypeData = &text[0];
                }
                if (!item->items_.empty()) {
                    item->popup_ = ::CreatePopupMenu();
                    // Images share the check marks' column, so every item's text starts alike.
                    MENUINFO style = {};
                    style.cbSize = sizeof style;
                    style.fMask = MIM_STYLE;
                    style.dwStyle = MNS_CHECKORBMP;
                    ::SetMenuInfo(item->popup_, &style);
                    info.fMask |= MIIM_SUBMENU;
                    info.hSubMenu = item->popup_;
                    fill(item->popup_, item->items_);
                }
                if (design.imageIndex >= 0 && images_) {
                    // The system draws caption and shortcut; the image is drawn on WM_DRAWITEM.
                    info.fMask |= MIIM_BITMAP;
                    info.hbmpItem = HBMMENU_CALLBACK;
                }
                ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info);
            }
            for (MenuItem* item : items) {
                if (item->design_.isDefault) ::SetMenuDefaultItem(menu, item->id_, FALSE);
            }
        };
    fill(bar_, topLevel_);
    ::SetMenu(window, bar_);
}

MenuItem* MainMenu::ItemById(UINT id) const {
    for (const auto& item : items_) {
        if (item->id_ == id) return item.get();
    }
    return nullptr;
}

MenuItem* MainMenu::ItemByPopup(HMENU popup) const {
    for (const auto& item : items_) {
        if (item->popup_ == popup) return item.get();
    }
    return nullptr;
}

bool MainMenu::HandleShortcut(UINT virtualKey, bool ctrl, bool alt, bool shift) {
    for (const auto& candidate : items_) {
        const Shortcut& shortcut = candidate->design_.shortcut;
        // A key of 0 means that the item has no shortcut. Since the modifiers must be equal,
        // Ctrl+Shift+O does not run an item with Ctrl+O.
        if (shortcut.virtualKey == 0 || shortcut.virtualKey != virtualKey ||
            shortcut.ctrl != ctrl || shortcut.alt != alt || shortcut.shift != shift) {
            continue;
        }
        std::vector<MenuItem*> menus;
        // Walking up from the item meets the innermost menu first, so each is inserted at the
        // front. The handlers then run as if the menus were opened one after another, and can
        // update the item's state.
        for (MenuItem* menu = candidate->parent_; menu; menu = menu->parent_)
            menus.insert(menus.begin(), menu);
        for (MenuItem* menu : menus) {
            if (menu->onClick) menu->onClick();
        }
        // Enabled is read only now, after the menus' handlers may have changed it. A disabled item
        // still uses up the key.
        if (candidate->Enabled() && candidate->onClick) candidate->onClick();
        return true;
    }
    return false;
}

void MainMenu::ItemChosen(UINT id) {
    MenuItem* item = ItemById(id);
    // An entry with children is left out because its handler runs from MenuOpening. An unknown id
    // does nothing.
    if (item && item->items_.empty() && item->onClick) item->onClick();
}

void MainMenu::MenuOpening(HMENU popup) {
    MenuItem* menu = ItemByPopup(popup);
    if (menu && menu->onClick) menu->onClick();
}

bool MainMenu::MeasureImage(MEASUREITEMSTRUCT& measure) const {
    // Owner-drawn controls send the same message; returning false leaves theirs to the form.
    if (measure.CtlType != ODT_MENU || !ItemById(measure.itemID)) return false;
    measure.itemWidth = kImageSize;
    measure.itemHeight = kImageSize;
    return true;
}

bool MainMenu::DrawImage(const DRAWITEMSTRUCT& draw) const {
    if (draw.CtlType != ODT_MENU || !images_) return false;
    const MenuItem* item = ItemById(draw.itemID);
    if (!item || item->design_.imageIndex < 0) return false;
    // The image is centred in its row: from 100 to 122 the height is 22, (22 - 16) / 2 is 3, and
    // the image starts at 103.
    const int top = draw.rcItem.top + (draw.rcItem.bottom - draw.rcItem.top - kImageSize) / 2;
    // The image of a disabled item is blended by half to look dimmed, like its text.
    const UINT style =
        (draw.itemState & ODS_DISABLED) ? ILD_TRANSPARENT | ILD_BLEND50 : ILD_TRANSPARENT;
    ::ImageList_Draw(images_, item->design_.imageIndex, draw.hDC, draw.rcItem.left, top, style);
    return true;
}

} // namespace orvanel

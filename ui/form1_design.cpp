// The main window's design: its controls, menu bar, dialog and hints.
#include "ui/form1.h"

#include "platform/ui_texts.h"
#include "ui/resource_ids.h"

#include <optional>

namespace orvanel {

// Builds from the outside in, because a child needs its parent's window handle: the group box
// comes before the controls inside it, and all of them come before SetHints, which asks for their
// handles. FormCreate later fills these controls with the stored settings and logon options.
void TForm1::CreateControls() {
    HWND form = Handle();
    // The order of the two items matters: the selected index is what CurrentLogonOptions passes on
    // as displayMethod and what ShowLogonOptions sets again.
    RadioGroup1.Create(*this, form, Text(TextId::DisplayMethodCaption), Bounds{8, 16, 89, 113},
                       {Text(TextId::CentreItem), Text(TextId::TileItem)});
    GroupBox1.Create(*this, form, Text(TextId::PositionCaption), Bounds{112, 16, 265, 113});
    // Controls created with this parent are placed relative to the group box, not the form.
    // LeftTop1, for example, ends at 176 + 81 = 257, inside the group's width of 265, and its
    // height from 48 to 102 spans both edit fields.
    HWND group = GroupBox1.Handle();
    PosCheck.Create(*this, group, Text(TextId::PositionCheck), Bounds{16, 19, 97, 17});
    Label2.Create(*this, group, Text(TextId::LeftLabel), Bounds{16, 55, 69, 12});
    XEdit.Create(*this, group, kDesignedLogonOptions.originX, Bounds{88, 48, 81, 20});
    Label1.Create(*this, group, Text(TextId::TopLabel), Bounds{16, 88, 70, 12});
    YEdit.Create(*this, group, kDesignedLogonOptions.originY, Bounds{88, 80, 81, 20});
    LeftTop1.Create(*this, group, Text(TextId::WindowPositionButton), Bounds{176, 48, 81, 54});
    StretchBtn.Create(*this, form, Text(TextId::StretchCheck), Bounds{8, 144, 249, 17});
    Label3.Create(*this, form, Text(TextId::DropLabel), Bounds{8, 176, 229, 12});
    StatusBar1.Create(*this, form, Bounds{0, 195, 396, 19});
    SetHintBar(StatusBar1);

    // FormCreate also calls PosCheckClick directly once the options are shown, so the position
    // fields match the box before any click.
    PosCheck.onClick = [this] { PosCheckClick(); };
    LeftTop1.onClick = [this] { LeftTop1Click(); };

    OpenPictureDialog1.SetTitle(Text(TextId::PictureDialogTitle));
    OpenPictureDialog1.SetFilter(Text(TextId::PictureFilter));
    // The common open dialog counts file types from 1, so this selects the first one.
    OpenPictureDialog1.SetFilterIndex(1);

    CreateMenu();
    SetHints();
}

// Turns a table into menu items, one row each, and stores every item's address in its member
// pointer, through which the click handlers and the code after the loop reach it.
void TForm1::CreateMenu() {
    struct Entry {
        // The address of the member pointer, not its value: the members are still null when the
        // table is filled in and get their values row by row in the loop.
        MenuItem** item;
        MenuItem** parent;             // null for a menu of the bar
        std::optional<TextId> caption; // none for a separator
        // With ctrl and alt this forms the shortcut, 0 meaning none. shortcutText is separate
        // text, so a changed key needs both edited.
        UINT key;
        bool ctrl;
        bool alt;
        const char* shortcutText;
        int image;
        // MenuHelp passes this number to ShowHelpContext when help is asked for on the item.
        int helpContext;
        bool isDefault;
        std::optional<TextId> hint;
        void (TForm1::*handler)();
    };
    // A parent's row must stand before its children's rows. The handlers of File1 and Option1 run
    // no command; they refresh the enabled or checked state of items below them.
    const Entry entries[] = {
        {&File1, nullptr, TextId::FileMenu, 0, false, false, "", -1, 6, false, std::nullopt,
         &TForm1::File1Click},
        {&Open1, &File1, TextId::OpenItem, 'O', true, false, "Ctrl+O", kPictureInWindowImage, 6,
         true, TextId::OpenHint, &TForm1::Open1Click},
        {&SameWall1, &File1, TextId::SameWallpaperItem, 'D', true, false, "Ctrl+D", -1, 0, false,
         TextId::SameWallpaperHint, &TForm1::SameWall1Click},
        {&None1, &File1, TextId::NoWallpaperItem, VK_F9, false, false, "F9", kRedCrossImage, 0,
         false, TextId::NoWallpaperHint, &TForm1::None1Click},
        {&N3, &File1, std::nullopt, 0, false, false, "", -1, 6, false, std::nullopt, nullptr},
        {&Exit1, &File1, TextId::ExitItem, VK_F4, false, true, "Alt+F4", kOpenDoorImage, 6, false,
         TextId::ExitHint, &TForm1::Exit1Click},
        {&Option1, nullptr, TextId::OptionMenu, 0, false, false, "", -1, 7, false, std::nullopt,
         &TForm1::Option1Click},
        {&DspStatusBar1, &Option1, TextId::StatusBarItem, 0, false, false, "", -1, 0, false,
         TextId::StatusBarItemHint, &TForm1::DspStatusBar1Click},
        {&LinkExt1, &Option1, TextId::LinkItem, 0, false, false, "", -1, 0, false, TextId::LinkHint,
         &TForm1::LinkExt1Click},
        {&Help1, nullptr, TextId::HelpMenu, 0, false, false, "", -1, 8, false, std::nullopt,
         nullptr},
        {&SearchforHelpOn1, &Help1, TextId::HelpTopicsItem, VK_F1, false, false, "F1",
         kQuestionMarkImage, 0, true, TextId::HelpTopicsHint, &TForm1::SearchforHelpOn1Click},
        {&HomePage1, &Help1, TextId::HomePageItem, 0, false, false, "", kGlobeImage, 0, false,
         TextId::HomePageHint, &TForm1::HomePage1Click},
        {&About1, &Help1, TextId::AboutItem, 0, false, false, "", kInformationSheetImage, 0, false,
         TextId::AboutHint, &TForm1::About1Click},
    };
    for (const Entry& entry : entries) {
        MenuItemDesign design;
        design.caption = entry.caption ? Text(*entry.caption) : std::string("-");
        design.shortcut.virtualKey = entry.key;
        design.shortcut.ctrl = entry.ctrl;
        design.shortcut.alt = entry.alt;
        design.shortcut.text = entry.shortcutText;
        design.imageIndex = entry.image;
        design.helpContext = entry.helpContext;
        design.isDefault = entry.isDefault;
        if (entry.hint) design.hint = Text(*entry.hint);
        // For Open1 the parent reads as File1, stored by an earlier pass. A child placed before
        // its parent would read null here and be added as a menu of the bar. The stored addresses
        // also rely on items staying in place while more are added.
        MenuItem& item = MainMenu1.Add(entry.parent ? *entry.parent : nullptr, std::move(design));
        // The handler is copied into the lambda because the table is gone once this method
        // returns.
        if (entry.handler) item.onClick = [this, handler = entry.handler] { (this->*handler)(); };
        *entry.item = &item;
    }

    // Seven images, room for nine.
    ImageList1.Reset(::ImageList_LoadImageA(::GetModuleHandleA(nullptr), ORVANEL_MENU_IMAGES,
                                            kMenuImageSize, 2, kMenuImageTransparentColour,
                                            IMAGE_BITMAP, LR_CREATEDIBSECTION));
    // Comes after the loop so that every item is present. ImageList1 keeps ownership of the images
    // and lends only the handle.
    MainMenu1.Build(Handle(), ImageList1.Get());
    // Set once, as homePage_ is fixed at construction; SameWall1, in contrast, is checked again in
    // File1Click.
    HomePage1->SetEnabled(!homePage_.empty());
    SetMainMenu(MainMenu1);
}

// Hints are tied to window handles, so this runs after the controls exist. Menu items have no
// window of their own and get theirs from the table in CreateMenu.
void TForm1::SetHints() {
    SetHint(Handle(), Text(TextId::WindowHint));
    SetHint(RadioGroup1.Handle(), Text(TextId::DisplayMethodHint));
    SetHint(GroupBox1.Handle(), Text(TextId::PositionHint));
    SetHint(PosCheck.Handle(), Text(TextId::PositionCheckHint));
    // The numbering is crossed: Label2 belongs to XEdit and Label1 to YEdit.
    SetHint(Label2.Handle(), Text(TextId::LeftLabelHint));
    SetHint(XEdit.Handle(), Text(TextId::LeftEditHint));
    SetHint(Label1.Handle(), Text(TextId::TopLabelHint));
    SetHint(YEdit.Handle(), Text(TextId::TopEditHint));
    SetHint(LeftTop1.Handle(), Text(TextId::WindowPositionHint));
    SetHint(StretchBtn.Handle(), Text(TextId::StretchHint));
    SetHint(StatusBar1.Handle(), Text(TextId::StatusBarHint));
}

} // namespace orvanel

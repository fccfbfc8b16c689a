// The main window's design: its controls, menu bar, dialog and hints.
#include "ui/form1.h"

#include "ui/picture_filter.h"
#include "ui/resource_ids.h"

namespace orvanel {

// Builds the window's contents in one pass. The child controls come first, since the hint bar, the
// click handlers and SetHints all need controls that already exist. CreateMenu then turns a table
// into the items of MainMenu1 and fills the MenuItem pointers that the command methods use later.
// SetHints runs last and attaches a text to the form's handle and to those of its controls.
void TForm1::CreateControls() {
    HWND form = Handle();
    RadioGroup1.Create(*this, form, "表示方法", Bounds{8, 16, 89, 113}, {"中央", "全体"});
    GroupBox1.Create(*this, form, "左上端の位置(&L)", Bounds{112, 16, 265, 113});
    // The controls from PosCheck to LeftTop1 are children of the group, so their bounds count from
    // its corner, not the form's: LeftTop1 spans 176 to 257 across the group's width of 265.
    HWND group = GroupBox1.Handle();
    PosCheck.Create(*this, group, "指定する(&P)", Bounds{16, 19, 97, 17});
    // The label numbers run against the layout: Label2 belongs to XEdit and Label1 to YEdit.
    Label2.Create(*this, group, "左の位置(&E)：", Bounds{16, 55, 69, 12});
    XEdit.Create(*this, group, "0", Bounds{88, 48, 81, 20});
    Label1.Create(*this, group, "上の位置(&O)：", Bounds{16, 88, 70, 12});
    YEdit.Create(*this, group, "0", Bounds{88, 80, 81, 20});
    LeftTop1.Create(*this, group, "左上の位置", Bounds{176, 48, 81, 54});
    StretchBtn.Create(*this, form, "壁紙の大きさを画面に合わせて調整する(&S)",
                      Bounds{8, 144, 249, 17});
    Label3.Create(*this, form, "画像ファイルをドラッグ＆ドロップしてください。",
                  Bounds{8, 176, 229, 12});
    StatusBar1.Create(*this, form, Bounds{0, 195, 396, 19});
    SetHintBar(StatusBar1);

    // The handlers capture this, which holds because the controls are members of the form and go
    // away with it.
    PosCheck.onClick = [this] { PosCheckClick(); };
    LeftTop1.onClick = [this] { LeftTop1Click(); };

    OpenPictureDialog1.SetTitle("壁紙の設定");
    OpenPictureDialog1.SetFilter(kPictureFilter);
    // Counted from 1, so this opens at the bitmap entry of kPictureFilter; 3 would be the entry
    // with all the pictures. A successful Execute replaces it with the type then in use.
    OpenPictureDialog1.SetFilterIndex(1);

    CreateMenu();
    SetHints();
}

void TForm1::CreateMenu() {
    struct Entry {
        // Both are addresses of the form's pointer members, not their values: while the table is
        // being filled those members are still null, and the loop reads a parent only after its
        // own row has set it.
        MenuItem** item;
        MenuItem** parent; // null for a menu of the bar
        const char* caption;
        UINT key;
        bool ctrl;
        bool alt;
        const char* shortcutText;
        int image;
        int helpContext;
        bool isDefault;
        const char* hint;
        void (TForm1::*handler)();
    };
    // A parent's row must come before those of its children. If Open1 stood above File1,
    // *entry.parent would still be null and Open1 would be added as a menu of the bar.
    const Entry entries[] = {
        {&File1, nullptr, "Orvanel(&W)", 0, false, false, "", -1, 6, false, "",
         &TForm1::File1Click},
        {&Open1, &File1, "Orvanelの設定(&O)...", 'O', true, false, "Ctrl+O", kPictureInWindowImage,
         6, true, "選択したヒﾞットマッフﾟファイルをOrvanelに設定します。", &TForm1::Open1Click},
        {&SameWall1, &File1, "デスクトップの壁紙と同じにする(&D)", 'D', true, false, "Ctrl+D", -1,
         0, false, "デスクトップの壁紙と同じにする|現在のデスクトップの壁紙をOrvanelに設定します。",
         &TForm1::SameWall1Click},
        {&None1, &File1, "Orvanelをなしにする(&N)", VK_F9, false, false, "F9", kRedCrossImage, 0,
         false, "Orvanelをなしに設定します。", &TForm1::None1Click},
        {&N3, &File1, "-", 0, false, false, "", -1, 6, false, "", nullptr},
        {&Exit1, &File1, "終了(&X)", VK_F4, false, true, "Alt+F4", kOpenDoorImage, 6, false,
         "アフﾟリケｰションを終了します。", &TForm1::Exit1Click},
        {&Option1, nullptr, "オプション(&O)", 0, false, false, "", -1, 7, false, "",
         &TForm1::Option1Click},
        {&DspStatusBar1, &Option1, "ステータスバー(&S)", 0, false, false, "", -1, 0, false,
         "ステータスバー|ステータスバーの表示/非表示を切り換えます。", &TForm1::DspStatusBar1Click},
        {&LinkExt1, &Option1, "ファイルに関連付けする(&E)", 0, false, false, "", -1, 0, false,
         "ファイルに関連付けする|ファイルに関連付けする/しないを切り換えます。（bmp,jpg,jpeg）",
         &TForm1::LinkExt1Click},
        {&Help1, nullptr, "ヘルフﾟ(&H)", 0, false, false, "", -1, 8, false, "", nullptr},
        {&SearchforHelpOn1, &Help1, "トヒﾟックの検索(&H)", VK_F1, false, false, "F1",
         kQuestionMarkImage, 0, true, "ヘルフﾟの目次を表示します。",
         &TForm1::SearchforHelpOn1Click},
        {&HomePage1, &Help1, "作者のホームページ(&O)...", 0, false, false, "", kGlobeImage, 0,
         false, "Xarbelにある作者のホームページに接続します。", &TForm1::HomePage1Click},
        {&About1, &Help1, "ハﾞｰシﾞョン情報(&A)...", 0, false, false, "", kInformationSheetImage, 0,
         false, "フﾟロクﾞラム情報、ハﾞｰシﾞョン、著作権を表示します。", &TForm1::About1Click},
    };
    for (const Entry& entry : entries) {
        MenuItemDesign design;
        design.caption = entry.caption;
        // Letter keys use their capital as the virtual key code, so 'O' with ctrl is Ctrl+O; a key
        // of 0 goes with an empty shortcut text. The text is a separate column, so change both
        // together.
        design.shortcut.virtualKey = entry.key;
        design.shortcut.ctrl = entry.ctrl;
        design.shortcut.alt = entry.alt;
        design.shortcut.text = entry.shortcutText;
        design.imageIndex = entry.image;
        design.helpContext = entry.helpContext;
        design.isDefault = entry.isDefault;
        design.hint = entry.hint;
        // The form keeps the address of the returned item, so items must stay where they are while
        // later rows are added.
        MenuItem& item = MainMenu1.Add(entry.parent ? *entry.parent : nullptr, std::move(design));
        // The handler is copied into the lambda because the table is gone by the time of a click.
        // N3 and Help1 have none and keep onClick unset.
        if (entry.handler) item.onClick = [this, handler = entry.handler] { (this->*handler)(); };
        *entry.item = &item;
    }

    // Seven images, room for nine.
    ImageList1.Reset(::ImageList_LoadImageA(::GetModuleHandleA(nullptr), ORVANEL_MENU_IMAGES,
                                            kMenuImageSize, 2, kMenuImageTransparentColour,
                                            IMAGE_BITMAP, LR_CREATEDIBSECTION));
    // The image column of the table indexes this list, so it is loaded before the menu is built
    // with it.
    MainMenu1.Build(Handle(), ImageList1.Get());
    SetMainMenu(MainMenu1);
}

// The texts start with "|", leaving the part before the bar empty, while some menu hints fill both
// parts. A label repeats its edit's subject, so keep the two in step.
void TForm1::SetHints() {
    SetHint(Handle(), "|[F1]キーでヘルプを表示します。");
    SetHint(RadioGroup1.Handle(), "|画像の表示方法を指定します。");
    SetHint(GroupBox1.Handle(), "|画像の左上端の位置を指定します。");
    SetHint(PosCheck.Handle(), "|チェックすると画像の左上端を指定します。");
    SetHint(Label2.Handle(), "|画像の左の位置を指定します。");
    SetHint(XEdit.Handle(), "|画像の左の位置を指定します。（一番左が0です）");
    SetHint(Label1.Handle(), "|画像の上の位置を指定します。");
    SetHint(YEdit.Handle(), "|画像の上の位置を指定します。（一番上が0です）");
    SetHint(LeftTop1.Handle(), "|現在のウィンドウの左上の位置を代入します。");
    SetHint(StretchBtn.Handle(),
            "|表示方法を中央に選択した場合、チェックすると画面の大きさに拡大縮小します。");
    SetHint(StatusBar1.Handle(), "|【ステータスバー】　ヒントを表示します。");
}

} // namespace orvanel

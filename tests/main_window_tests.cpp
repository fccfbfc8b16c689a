// The main window as created: its controls against the design, the read-back of the logon
// values into them, the settings file, hints and the close.
#include "forms/application.h"
#include "support/dialog_answerer.h"
#include "support/immutable_flag.h"
#include "support/message_queue.h"
#include "support/registry_snapshot.h"
#include "support/settings_path.h"
#include "support/test_files.h"
#include "support/window_watcher.h"
#include "ui/form1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window) {
    // GetWindowRect yields screen coordinates. The RECT is then mapped as two POINTs, its top left
    // and bottom right corners, hence the count of 2.
    RECT rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool Checked(HWND button) {
    return ::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Tests call this before CreateMainWindow(), because the option controls are filled from the key
// during creation.
void SetLogon(const std::string& name, const std::string& text) {
    SetStringValue(HKEY_USERS, kLogonDesktopKey, name, text);
}
void DeleteLogon(const std::string& name) {
    DeleteRawValue(HKEY_USERS, kLogonDesktopKey, name);
}

class MainWindow : public testing::Test {
protected:
    // Stored bounds from an earlier run would move the window away from its design, so each test
    // starts without a settings file unless it writes one. The title set here is also the text
    // given to DialogAnswerer wherever an error box is expected.
    MainWindow() {
        std::remove(SettingsPath().c_str());
        Application::Instance().SetTitle("Orvanel");
    }
    ~MainWindow() override { std::remove(SettingsPath().c_str()); }

    // Creates the window as start-up does, without parameters.
    HWND CreateMainWindow() {
        // The list holds just the program name, which stands for a start without parameters. On a
        // repeated call the old form is destroyed by this assignment, before Create() makes the
        // new window.
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"Orvanel.exe"});
        form_->Create();
        // The application is given a reference while form_ keeps the ownership.
        Application::Instance().SetMainForm(*form_);
        return form_->Handle();
    }

    // Declared before form_ and so destroyed after it: the snapshot outlives the window that was
    // filled from the key.
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
    std::unique_ptr<TForm1> form_;
};

// Describes one expected control. The text serves both as the search key and as the label of a
// failure; rect holds edges, not sizes, so {8, 16, 97, 129} is 89 wide and 113 high.
struct DesignedControl {
    const char* className;
    const char* text;
    const char* parentText; // nullptr: the window itself
    RECT rect;
};

} // namespace

TEST_F(MainWindow, ControlsStandWhereTheDesignPutsThem) {
    DeleteLogon("WallpaperOriginX");
    HWND form = CreateMainWindow();
    // Controls inside the group box are its children, so their rectangles count from the group box
    // and not from the window.
    const DesignedControl design[] = {
        {"Button", "表示方法", nullptr, {8, 16, 97, 129}},
        {"Button", "左上端の位置(&L)", nullptr, {112, 16, 377, 129}},
        {"Button", "指定する(&P)", "左上端の位置(&L)", {16, 19, 113, 36}},
        {"Static", "左の位置(&E)：", "左上端の位置(&L)", {16, 55, 85, 67}},
        {"Static", "上の位置(&O)：", "左上端の位置(&L)", {16, 88, 86, 100}},
        {"Button", "左上の位置", "左上端の位置(&L)", {176, 48, 257, 102}},
        {"Button", "壁紙の大きさを画面に合わせて調整する(&S)", nullptr, {8, 144, 257, 161}},
        {"Static", "画像ファイルをドラッグ＆ドロップしてください。", nullptr, {8, 176, 237, 188}},
    };
    for (const auto& control : design) {
        HWND window = FindDescendant(form, control.className, control.text);
        // Fatal, since the parent and rectangle checks below need a real handle.
        ASSERT_NE(window, nullptr) << control.text;
        HWND parent =
            control.parentText ? FindDescendant(form, "Button", control.parentText) : form;
        EXPECT_EQ(::GetParent(window), parent) << control.text;
        const RECT rect = RectInParent(window);
        EXPECT_EQ(rect.left, control.rect.left) << control.text;
        EXPECT_EQ(rect.top, control.rect.top) << control.text;
        EXPECT_EQ(rect.right, control.rect.right) << control.text;
        EXPECT_EQ(rect.bottom, control.rect.bottom) << control.text;
    }
    RECT outer;
    ::GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, 290);
    EXPECT_EQ(outer.top, 107);
    // These are outer sizes, frame and menu included, unlike the client coordinates in the table.
    EXPECT_EQ(outer.right - outer.left, 404);
    EXPECT_EQ(outer.bottom - outer.top, 260);
    EXPECT_EQ(TextOf(form), "Orvanel");

    char className[16] = {};
    ::GetClassNameA(form, className, sizeof className);
    EXPECT_STREQ(className, "TForm1");
    LOGFONTA font = {};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(
                     FindDescendant(form, "Static", "左の位置(&E)："), WM_GETFONT, 0, 0)),
                 sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "ＭＳ Ｐゴシック");
    // A negative height asks for a character height of 12 pixels; a positive one would mean the
    // cell height.
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_NE(::GetMenu(form), nullptr);
    EXPECT_NE(FindDescendant(form, "msctls_statusbar32", ""), nullptr);
}

TEST_F(MainWindow, TabOrderFollowsTheDesign) {
    HWND form = CreateMainWindow();
    HWND group = FindDescendant(form, "Button", "左上端の位置(&L)");
    // Siblings in z-order are the tab order.
    std::vector<std::string> order;
    for (HWND child : ChildrenOf(form))
        order.push_back(TextOf(child));
    // Guards the three index accesses below. Further children, such as the status bar, may follow
    // them.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "表示方法");
    EXPECT_EQ(order[1], "左上端の位置(&L)");
    EXPECT_EQ(order[2], "壁紙の大きさを画面に合わせて調整する(&S)");
    // GW_CHILD returns the child at the top of the z-order, which makes it the first tab stop
    // within the group box.
    HWND first = ::GetWindow(group, GW_CHILD);
    EXPECT_EQ(TextOf(first), "指定する(&P)");
}

// One stored state of the logon key followed by what the window has to show for it. A nullptr
// origin means absent as well, and the shown texts are also used to find the edits.
struct ReadBackCase {
    const char* name;
    const char* tile;  // nullptr: absent
    const char* style; // nullptr: absent
    const char* originX;
    const char* originY;
    int displayMethod;
    bool stretch;
    bool positionGiven;
    const char* shownX;
    const char* shownY;
};

class MainWindowReadBack : public MainWindow, public testing::WithParamInterface<ReadBackCase> {};

TEST_P(MainWindowReadBack, FillsTheOptionControlsFromTheLogonKey) {
    const ReadBackCase& c = GetParam();
    // The fixture does not clear the logon values, so each one is either set or explicitly deleted
    // here; otherwise a value already in the key would influence the row.
    const auto set = [](const char* name, const char* value) {
        if (value)
            SetLogon(name, value);
        else
            DeleteLogon(name);
    };
    set("TileWallpaper", c.tile);
    set("WallpaperStyle", c.style);
    set("WallpaperOriginX", c.originX);
    set("WallpaperOriginY", c.originY);
    HWND form = CreateMainWindow();
    EXPECT_EQ(Checked(FindDescendant(form, "Button", "中央")), c.displayMethod == 0);
    EXPECT_EQ(Checked(FindDescendant(form, "Button", "全体")), c.displayMethod == 1);
    EXPECT_EQ(Checked(FindDescendant(form, "Button", "壁紙の大きさを画面に合わせて調整する(&S)")),
              c.stretch);
    EXPECT_EQ(Checked(FindDescendant(form, "Button", "指定する(&P)")), c.positionGiven);
    // Finding an edit by its text is the check of that text: a wrong one gives a null handle and
    // fails the assertion below.
    HWND edits[2] = {FindDescendant(form, "Edit", c.shownX),
                     FindDescendant(form, "Edit", c.shownY)};
    for (HWND edit : edits) {
        ASSERT_NE(edit, nullptr);
        // Comparing with FALSE turns the BOOL into a bool, since any non-zero result means
        // enabled.
        EXPECT_EQ(::IsWindowEnabled(edit) != FALSE, c.positionGiven);
    }
    EXPECT_EQ(::IsWindowEnabled(FindDescendant(form, "Button", "左上の位置")) != FALSE,
              c.positionGiven);
}

INSTANTIATE_TEST_SUITE_P(
    States, MainWindowReadBack,
    testing::Values(
        ReadBackCase{"NothingThere", nullptr, nullptr, nullptr, nullptr, 1, false, false, "0", "0"},
        ReadBackCase{"CentredStretched", "0", "2", nullptr, nullptr, 0, true, false, "0", "0"},
        ReadBackCase{"TileOtherThanZero", "00", "1", nullptr, nullptr, 1, false, false, "0", "0"},
        ReadBackCase{"PositionGiven", "1", "0", "100", "-20", 1, false, true, "100", "-20"},
        ReadBackCase{"OnlyXGiven", "1", "0", "100", nullptr, 1, false, true, "100", ""},
        ReadBackCase{"EmptyX", "1", "0", "", "7", 1, false, false, "0", "0"}),
    [](const testing::TestParamInfo<ReadBackCase>& test) { return test.param.name; });

TEST_F(MainWindow, ATileValueOfAnotherTypeStopsTheReadBackInTheErrorBoxAndCreationGoesOn) {
    const DWORD one = 1;
    // As a string, "1" would simply select the tiled method. Stored as a number it has the wrong
    // type, so neither radio button may end up checked.
    SetRawValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper", REG_DWORD, &one, sizeof one);
    SetLogon("WallpaperOriginX", "");
    // The error box comes up during CreateMainWindow(), so the answerer has to be in place before
    // it.
    DialogAnswerer answerer("Orvanel");
    HWND form = CreateMainWindow();
    ASSERT_TRUE(answerer.WaitAnswered());
    // The text is the read-back's own error message with a full stop added.
    EXPECT_EQ(answerer.Text(), "'TileWallpaper' のデータ型が不正です.");
    EXPECT_FALSE(Checked(FindDescendant(form, "Button", "中央")));
    EXPECT_FALSE(Checked(FindDescendant(form, "Button", "全体")));
    // The steps that do not depend on the value still ran: the edits follow the unchecked
    // PosCheck, and the window takes drops.
    EXPECT_FALSE(Checked(FindDescendant(form, "Button", "指定する(&P)")));
    EXPECT_FALSE(::IsWindowEnabled(FindDescendant(form, "Edit", "0")));
    EXPECT_NE(::GetWindowLongA(form, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

TEST_F(MainWindow, SettingsFileGivesTheBoundsAndTheStatusBar) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the window reads it. "$20" is hexadecimal, 2 * 16 = 32, and "junk" is no number, so
    // the height falls back to the designed 260.
    std::ofstream(SettingsPath())
        << "[Form]\nLeft=$20\nTop=-4\nWidth=500\nHeight=junk\n[Option]\nStatusBar=0\n";
    HWND form = CreateMainWindow();
    RECT outer;
    ::GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, 32);
    EXPECT_EQ(outer.top, -4);
    EXPECT_EQ(outer.right - outer.left, 500);
    EXPECT_EQ(outer.bottom - outer.top, 260);
    // Tests the bar's own style bit. IsWindowVisible would also depend on the parent, which has
    // not been shown here.
    EXPECT_EQ(::GetWindowLongA(FindDescendant(form, "msctls_statusbar32", ""), GWL_STYLE) &
                  WS_VISIBLE,
              0);
}

// Reads one key of the [Form] section; a missing key or file gives an empty string.
std::string SettingsLine(const char* key) {
    char text[64] = {};
    ::GetPrivateProfileStringA("Form", key, "", text, sizeof text, SettingsPath().c_str());
    return text;
}

TEST_F(MainWindow, AWindowClosedMinimizedOrMaximizedStoresItsRestoredBounds) {
    for (const int state : {SW_MINIMIZE, SW_MAXIMIZE}) {
        HWND form = CreateMainWindow();
        ::MoveWindow(form, 100, 120, 420, 270, FALSE);
        ::ShowWindow(form, SW_SHOWNORMAL);
        ::ShowWindow(form, state);
        ::SendMessageA(form, WM_CLOSE, 0, 0);
        // MoveWindow took a width and a height, so 420 and 270 are stored rather than the edges
        // 520 and 390. The rectangle of the minimized or maximized state must not replace them.
        EXPECT_EQ(SettingsLine("Left"), "100") << state;
        EXPECT_EQ(SettingsLine("Top"), "120") << state;
        EXPECT_EQ(SettingsLine("Width"), "420") << state;
        EXPECT_EQ(SettingsLine("Height"), "270") << state;
    }
}

// Bounds on no monitor open at the designed position with the stored size; bounds without a size
// open as designed.
TEST_F(MainWindow, StoredBoundsOnNoMonitorMoveToTheDesignedPositionAndPartlyVisibleOnesStay) {
    // The expected values are edges. A stored size of 300 by 200 at the designed position gives
    // 290 + 300 = 590 and 107 + 200 = 307. A width of 0 or a height of -5 is no usable size, so
    // the whole design applies and the edges are 694 and 367. In the last row the window spans
    // -300 to 104 horizontally; part of it is on the screen, so it stays.
    const struct {
        const char* settings;
        RECT expected;
    } cases[] = {
        {"[Form]\nLeft=-32000\nTop=-32000\nWidth=300\nHeight=200\n", {290, 107, 590, 307}},
        {"[Form]\nLeft=5000\nTop=100\nWidth=404\nHeight=260\n", {290, 107, 694, 367}},
        {"[Form]\nLeft=5000\nTop=-3000\nWidth=500\nHeight=300\n", {290, 107, 790, 407}},
        {"[Form]\nLeft=5000\nTop=100\nWidth=0\nHeight=300\n", {290, 107, 694, 367}},
        {"[Form]\nLeft=100\nTop=100\nWidth=500\nHeight=-5\n", {290, 107, 694, 367}},
        {"[Form]\nLeft=-300\nTop=600\nWidth=404\nHeight=260\n", {-300, 600, 104, 860}},
    };
    for (const auto& c : cases) {
        // Opening the file for output truncates it, so nothing from the previous row remains.
        std::ofstream(SettingsPath()) << c.settings;
        HWND form = CreateMainWindow();
        RECT outer;
        ::GetWindowRect(form, &outer);
        EXPECT_EQ(outer.left, c.expected.left) << c.settings;
        EXPECT_EQ(outer.top, c.expected.top) << c.settings;
        EXPECT_EQ(outer.right, c.expected.right) << c.settings;
        EXPECT_EQ(outer.bottom, c.expected.bottom) << c.settings;
        // Destroys this window before the next row replaces the settings.
        form_.reset();
    }
}

TEST_F(MainWindow, TheStatusBarKeepsItsDesignedHeightAndRepaintsWholeWhenTheWindowResizes) {
    HWND form = CreateMainWindow();
    ::ShowWindow(form, SW_SHOW);
    HWND statusBar = FindDescendant(form, "msctls_statusbar32", "");
    // Covers the designed width, a wider and a narrower window. Even the first pass moves the bar,
    // because the height goes from 260 to 400.
    for (const int width : {404, 700, 300}) {
        ::SetWindowPos(form, nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER);
        RECT client, bar, stale;
        ::GetClientRect(form, &client);
        // In the form's client coordinates, so the edges can be compared directly with the client
        // rectangle.
        const RECT inParent = RectInParent(statusBar);
        EXPECT_EQ(inParent.bottom - inParent.top, 19) << width;
        EXPECT_EQ(inParent.bottom, client.bottom) << width;
        EXPECT_EQ(inParent.right, client.right) << width;
        // Nothing painted yet: what the new size uncovered, grip and text included, waits for it.
        ::GetClientRect(statusBar, &bar);
        // Has to precede painting, which would empty the update region. FALSE asks for the region
        // without erasing the background.
        ASSERT_TRUE(::GetUpdateRect(statusBar, &stale, FALSE)) << width;
        EXPECT_TRUE(::EqualRect(&stale, &bar)) << width;
        ::UpdateWindow(form);
    }
}

TEST_F(MainWindow, TheFirstCloseWritesAllSixKeys) {
    HWND form = CreateMainWindow();
    ::SendMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(form));
    // Read only after the close, because closing is what writes the file.
    std::ifstream file(SettingsPath());
    std::stringstream stream;
    stream << file.rdbuf();
    const std::string text = stream.str();
    // Each search starts where the previous one succeeded, so the lines must appear in this order.
    // The bounds are the designed ones, as no settings file existed before.
    std::string::size_type at = 0;
    for (const char* line : {"[Form]", "Left=290", "Top=107", "Width=404", "Height=260", "[File]",
                             "OpenPictureDialog1.InitialDir=", "[Option]", "StatusBar=1"}) {
        const auto found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
        at = found;
    }
}

TEST_F(MainWindow, AnUnwritableSettingsFileIsReportedAndTheWindowStillCloses) {
    // The file must exist before ImmutableFlag can be applied to it.
    std::ofstream(SettingsPath()) << "[Form]\nLeft=1\n";
    HWND form = CreateMainWindow();
    // Set after creation, so only the write at closing meets it. As a local it is released before
    // the fixture's destructor removes the file.
    ImmutableFlag readOnly(SettingsPath());
    DialogAnswerer answerer("Orvanel");
    ::SendMessageA(form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(answerer.Text(), SettingsPath() + " に書き込めません.");
    // A failed save is reported but does not cancel the close.
    EXPECT_FALSE(::IsWindow(form));
}

TEST_F(MainWindow, HintsFollowTheMouseAndTheMenu) {
    HWND form = CreateMainWindow();
    ::ShowWindow(form, SW_SHOW);
    HWND statusBar = FindDescendant(form, "msctls_statusbar32", "");
    const auto statusText = [statusBar] {
        char text[256] = {};
        // Wine's status bar gives its simple panel's text for index 0.
        ::SendMessageA(statusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    // Moves the real cursor to the centre of the control and then sends the message a mouse move
    // would cause. SendMessage returns only after it has been handled, so the status text can be
    // read at once.
    const auto hover = [&](HWND target) {
        RECT rect;
        ::GetWindowRect(target, &rect);
        ::SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::SendMessageA(form, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return statusText();
    };
    EXPECT_EQ(hover(FindDescendant(form, "Edit", "0")),
              "画像の左の位置を指定します。（一番左が0です）");
    // This label gives the general line about the help key, not a hint of its own.
    EXPECT_EQ(
        hover(FindDescendant(form, "Static", "画像ファイルをドラッグ＆ドロップしてください。")),
        "[F1]キーでヘルプを表示します。");
    EXPECT_EQ(hover(FindDescendant(form, "Button", "全体")), "画像の表示方法を指定します。");

    HMENU fileMenu = ::GetSubMenu(::GetMenu(form), 0);
    // WM_MENUSELECT identifies an ordinary item by its id, so the position has to be translated
    // first.
    const UINT sameWallId = ::GetMenuItemID(fileMenu, 1);
    ::SendMessageA(form, WM_MENUSELECT, MAKEWPARAM(sameWallId, MF_HILITE),
                   reinterpret_cast<LPARAM>(fileMenu));
    EXPECT_EQ(statusText(), "現在のデスクトップの壁紙をOrvanelに設定します。");
    ::SendMessageA(form, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Flags of 0xFFFF with a null menu handle mean that the menu has closed, which must clear the
    // hint.
    EXPECT_EQ(statusText(), "");
}

TEST_F(MainWindow, ALabelsAcceleratorFocusesItsEdit) {
    // A non-empty X switches the position on, which enables the edit so it can take the focus, and
    // gives it a text to be found by.
    SetLogon("WallpaperOriginX", "3");
    HWND form = CreateMainWindow();
    ::ShowWindow(form, SW_SHOW);
    ::SetForegroundWindow(form);
    ::SetFocus(FindDescendant(form, "Button", "指定する(&P)"));
    ::PostMessageA(form, WM_SYSCHAR, 'e', 1 << 29);
    // The key was only posted, so it is handled here. Bit 29 in its parameter marks Alt as held
    // down.
    ProcessMessages();
    EXPECT_EQ(::GetFocus(), FindDescendant(form, "Edit", "3"));
}

// Label1 and the Option menu share the letter O: while YEdit cannot take the focus, the menu
// opens instead of the focus moving on past it.
TEST_F(MainWindow, AltOWithTheTopEditDisabledOpensTheOptionMenu) {
    // Without an X the position is off, and the edits are therefore disabled.
    DeleteLogon("WallpaperOriginX");
    HWND form = CreateMainWindow();
    ::ShowWindow(form, SW_SHOW);
    ::SetForegroundWindow(form);
    HWND check = FindDescendant(form, "Button", "指定する(&P)");
    ::SetFocus(check);
    HMENU option = ::GetSubMenu(::GetMenu(form), 1);
    bool statusBarChecked = false;
    // "#32768" is the system's window class for menus. An open menu runs its own message loop
    // inside ProcessMessages(), so the check has to happen in this callback, which then posts
    // Escape twice: once to close the popup and once to leave the menu bar.
    WindowWatcher menu("#32768", "", [&](HWND) {
        // Opening the Option menu ran its handler, which sets the check marks.
        statusBarChecked = (::GetMenuState(option, 0, MF_BYPOSITION) & MF_CHECKED) != 0;
        ::PostMessageA(form, WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageA(form, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    ::PostMessageA(form, WM_SYSCHAR, 'o', 1 << 29);
    ProcessMessages();
    ASSERT_TRUE(WaitUntil([&] { return menu.Done(); }, 5000)) << "no menu opened";
    EXPECT_TRUE(statusBarChecked);
    // The stretch check box follows the group box in the tab order, so this is where the focus
    // would land if it moved on.
    EXPECT_NE(::GetFocus(),
              FindDescendant(form, "Button", "壁紙の大きさを画面に合わせて調整する(&S)"));
}

TEST_F(MainWindow, WithAParameterTheWindowMinimizesWhenActivatedAndWithoutOneItStays) {
    for (const bool withParameter : {true, false}) {
        std::vector<std::string> parameters{"Orvanel.exe"};
        if (withParameter) parameters.push_back("a.bmp");
        // A local form, because CreateMainWindow() passes just the program name and cannot vary
        // the parameters.
        TForm1 form(parameters);
        form.Create();
        Application::Instance().SetMainForm(form);
        form.Show(SW_SHOWNORMAL);
        ::SetActiveWindow(form.Handle());
        // Lets messages posted during activation run before the state is checked.
        ProcessMessages();
        EXPECT_EQ(::IsIconic(form.Handle()) != FALSE, withParameter);
    }
}

TEST_F(MainWindow, MenuBarCarriesEveryItemWithItsShortcutText) {
    HWND form = CreateMainWindow();
    HMENU bar = ::GetMenu(form);
    ASSERT_EQ(::GetMenuItemCount(bar), 3);
    // Looks items up by position, where a separator counts too: the exit item is number 4 because
    // the separator is number 3. The part after the tab is the shortcut text.
    const auto caption = [](HMENU menu, int index) {
        char text[256] = {};
        ::GetMenuStringA(menu, index, text, sizeof text, MF_BYPOSITION);
        return std::string(text);
    };
    EXPECT_EQ(caption(bar, 0), "Orvanel(&W)");
    EXPECT_EQ(caption(bar, 1), "オプション(&O)");
    EXPECT_EQ(caption(bar, 2), "ヘルフﾟ(&H)");
    HMENU file = ::GetSubMenu(bar, 0);
    EXPECT_EQ(caption(file, 0), "Orvanelの設定(&O)...\tCtrl+O");
    EXPECT_EQ(caption(file, 1), "デスクトップの壁紙と同じにする(&D)\tCtrl+D");
    EXPECT_EQ(caption(file, 2), "Orvanelをなしにする(&N)\tF9");
    EXPECT_EQ(::GetMenuState(file, 3, MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(caption(file, 4), "終了(&X)\tAlt+F4");
    // TRUE asks for a position instead of an id. Without a default item the result would be -1, so
    // 0 really means the first entry.
    EXPECT_EQ(::GetMenuDefaultItem(file, TRUE, 0), 0u);
    HMENU help = ::GetSubMenu(bar, 2);
    EXPECT_EQ(caption(help, 0), "トヒﾟックの検索(&H)\tF1");
    EXPECT_EQ(caption(help, 1), "作者のホームページ(&O)...");
    EXPECT_EQ(caption(help, 2), "ハﾞｰシﾞョン情報(&A)...");
    EXPECT_EQ(::GetMenuDefaultItem(help, TRUE, 0), 0u);
    HMENU option = ::GetSubMenu(bar, 1);
    EXPECT_EQ(caption(option, 0), "ステータスバー(&S)");
    EXPECT_EQ(caption(option, 1), "ファイルに関連付けする(&E)");
}

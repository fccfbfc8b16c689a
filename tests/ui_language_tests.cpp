// The user's texts under the locale CTest started the suite in (ORVANEL_UI_LOCALE): Japanese on
// code page 932, English on 1252, Japanese on 1252. Every text is read back through the wide
// functions and compared, in Shift-JIS, with its language's table; English must fit the designed
// sizes.
#include "app/last_resort_box.h"
#include "forms/application.h"
#include "forms/hint_text.h"
#include "forms/message_dialog.h"
#include "platform/errors.h"
#include "platform/module_path.h"
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"
#include "support/import_hook.h"
#include "support/message_queue.h"
#include "support/shift_jis.h"
#include "support/shift_jis_text.h"
#include "ui/about_box.h"
#include "ui/file_filter.h"
#include "ui/form1.h"
#include "ui/help_file.h"
#include "ui/open_picture_dialog.h"

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <htmlhelp.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// A locale of the runs, and what the program must make of it.
struct LocaleRun {
    // Compared with ORVANEL_UI_LOCALE to find the run.
    const char* name;
    // The system's side of the run: these two values are what Windows itself must report.
    UINT ansiCodePage;
    LANGID uiLanguage;
    // The program's side: the language it must choose and the code page its own texts must then be
    // in.
    UiLanguage language;
    UINT textCodePage;
};

// The last run separates language from code page. The texts follow the user's language, but 1252
// has no Japanese characters, so they are held in UTF-8 there.
constexpr LocaleRun kRuns[] = {
    {"ja-932", 932, 0x0411, UiLanguage::Japanese, 932},
    {"en-1252", 1252, 0x0409, UiLanguage::English, 1252},
    {"ja-1252", 1252, 0x0411, UiLanguage::Japanese, CP_UTF8},
};

// Null when the variable is unset or names none of the runs. Expected and the tests dereference
// the result, so each test asserts that it is not null before it relies on it.
const LocaleRun* ThisRun() {
    const char* name = std::getenv("ORVANEL_UI_LOCALE");
    for (const LocaleRun& run : kRuns) {
        if (name && std::string(name) == run.name) return &run;
    }
    return nullptr;
}

// The text as the run's table holds it (Shift-JIS; English is ASCII).
std::string Expected(TextId id) {
    return LanguageText(ThisRun()->language, id);
}

// The table's text is Shift-JIS whatever the run's code page, so the split is given the Shift-JIS
// lead byte test and not one for the system's code page.
std::string LongPart(TextId hint) {
    return LongHintPart(Expected(hint), IsShiftJisLeadByte);
}

std::string WideClassNameOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return ShiftJisOf(name);
}

// Shared by EnumChildWindows and EnumWindows. Both finish before they return, so the pointer to
// the caller's local vector stays valid; returning TRUE keeps the enumeration going.
BOOL CALLBACK AddToList(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Every descendant of root, in the order EnumChildWindows gives.
std::vector<HWND> DescendantsOf(HWND root) {
    std::vector<HWND> found;
    ::EnumChildWindows(root, AddToList, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Every visible top-level window of this process.
std::vector<HWND> OwnTopLevelWindows() {
    std::vector<HWND> all;
    ::EnumWindows(AddToList, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> own;
    // EnumWindows reports the windows of other processes too, and hidden ones, so both are
    // filtered out here.
    for (HWND window : all) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) own.push_back(window);
    }
    return own;
}

// The first descendant of root of the class whose wide text is text (in Shift-JIS).
HWND DescendantWithText(HWND root, const std::string& className, const std::string& text) {
    for (HWND window : DescendantsOf(root)) {
        // Class names are compared ignoring case, as Windows treats them; the text has to match
        // exactly, including any ampersand that marks an access key.
        if (_stricmp(WideClassNameOf(window).c_str(), className.c_str()) == 0 &&
            WideWindowTextOf(window) == text)
            return window;
    }
    return nullptr;
}

// The item's caption (without its shortcut) and shortcut text, through GetMenuStringW.
struct MenuText {
    std::string caption;
    std::string shortcut;
};
MenuText MenuTextOf(HMENU menu, int position) {
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    const std::string whole = ShiftJisOf(text);
    // The second byte of a Shift-JIS character is 0x40 or above, so a byte search for the tab
    // cannot stop inside a character. "A", a tab and "F9" give the caption "A" and the shortcut
    // "F9"; without a tab the shortcut is empty.
    const auto tab = whole.find('\t');
    if (tab == std::string::npos) return {whole, ""};
    return {whole.substr(0, tab), whole.substr(tab + 1)};
}

// A top-level window of this process whose class and wide caption (in Shift-JIS) match, found
// from a thread of its own, where action runs on it.
class WideWindowWatcher {
public:
    // The thread starts in the last initialiser and thread_ is the last member, so the strings,
    // the action and both flags are ready before Watch reads them. Moving thread_ up would let the
    // thread run ahead of them.
    WideWindowWatcher(std::string className, std::string caption, std::function<void(HWND)> action)
        : className_(std::move(className)), caption_(std::move(caption)),
          action_(std::move(action)), thread_([this] { Watch(); }) {}
    // Waits for Watch to finish, including an action that is under way. Whatever the action refers
    // to must therefore be declared before the watcher, so that it is destroyed later.
    ~WideWindowWatcher() {
        stop_ = true;
        thread_.join();
    }
    WideWindowWatcher(const WideWindowWatcher&) = delete;
    WideWindowWatcher& operator=(const WideWindowWatcher&) = delete;
    bool Done() const { return done_; }

private:
    void Watch() {
        // 2000 rounds with a pause of 10 milliseconds give the window at least 20 seconds to
        // appear.
        for (int tries = 0; !stop_ && tries < 2000; ++tries) {
            for (HWND window : OwnTopLevelWindows()) {
                if (WideClassNameOf(window) != className_ || WideWindowTextOf(window) != caption_)
                    continue;
                // The action runs on the watcher's thread, once, for the first matching window.
                // done_ is set only after it returns, so Done() also means that its results are
                // complete.
                action_(window);
                done_ = true;
                return;
            }
            ::Sleep(10);
        }
    }

    std::string className_;
    std::string caption_;
    std::function<void(HWND)> action_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// A message box's text read back through the wide functions, then its OK pressed.
struct BoxReading {
    std::string text;
    bool answered = false;
};
// The returned function keeps a reference to reading, which has to outlive the watcher that runs
// it. 0xFFFF is the control id of a message box's text.
std::function<void(HWND)> ReadAndAnswer(BoxReading& reading) {
    return [&reading](HWND box) {
        wchar_t text[4096] = {};
        ::GetDlgItemTextW(box, 0xFFFF, text, 4096);
        // The result is stored before OK is pressed, since the test's thread reads it as soon as
        // the box has closed. The press is posted so that the watcher does not wait for the box to
        // handle it.
        reading.text = ShiftJisOf(text);
        reading.answered = true;
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    };
}

// Sets the title under which the error box is later looked for.
class UiLanguage_ : public testing::Test {
protected:
    UiLanguage_() {
        // A fixture's constructor cannot leave the test through an ASSERT, so this only records
        // the failure. The test body still runs, which is why the tests check ThisRun() again.
        if (!ThisRun()) ADD_FAILURE() << "ORVANEL_UI_LOCALE names no run";
        Application::Instance().SetTitle("Orvanel");
    }

    // The fixture owns the form, so the returned handle is good until the test ends. Tests that
    // use *form_ must call this first.
    HWND CreateMainWindow() {
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"Orvanel.exe"});
        form_->Create();
        Application::Instance().SetMainForm(*form_);
        return form_->Handle();
    }

    std::unique_ptr<TForm1> form_;
};
using UiTexts = UiLanguage_;

// Room the control's own drawing takes beside its text, in pixels at 96 dpi.
enum class Room { Label, CheckOrRadio, GroupCaption, WrappedButton };
// The widths for the group caption and the wrapped button cover both sides: 8 and 4 pixels each. A
// check box or radio button is given the system's check mark width and 6 pixels more.
int FrameOf(Room room) {
    switch (room) {
    case Room::Label: return 0;
    case Room::CheckOrRadio: return ::GetSystemMetrics(SM_CXMENUCHECK) + 6;
    case Room::GroupCaption: return 2 * 8;
    case Room::WrappedButton: return 2 * 4;
    }
    return 0;
}

// The controls of the main window: class, text, the hint the status bar shows over it, and the
// room its drawing takes beside the text.
struct ControlText {
    const char* className;
    TextId text;
    TextId hint;
    Room room;
};
// The two display method buttons expect the hint of their group, and the drop label that of the
// window. The edit fields are missing because their text is "0" in both, so the tests find them by
// class.
constexpr ControlText kControls[] = {
    {"Button", TextId::DisplayMethodCaption, TextId::DisplayMethodHint, Room::GroupCaption},
    {"Button", TextId::CentreItem, TextId::DisplayMethodHint, Room::CheckOrRadio},
    {"Button", TextId::TileItem, TextId::DisplayMethodHint, Room::CheckOrRadio},
    {"Button", TextId::PositionCaption, TextId::PositionHint, Room::GroupCaption},
    {"Button", TextId::PositionCheck, TextId::PositionCheckHint, Room::CheckOrRadio},
    {"Static", TextId::LeftLabel, TextId::LeftLabelHint, Room::Label},
    {"Static", TextId::TopLabel, TextId::TopLabelHint, Room::Label},
    {"Button", TextId::WindowPositionButton, TextId::WindowPositionHint, Room::WrappedButton},
    {"Button", TextId::StretchCheck, TextId::StretchHint, Room::CheckOrRadio},
    {"Static", TextId::DropLabel, TextId::WindowHint, Room::Label},
};

// The menu bar, menu by menu: caption, shortcut text and hint of each item (no hint: none).
struct MenuEntry {
    int menu;     // position on the bar
    int position; // in the menu; -1 for the menu itself
    std::optional<TextId> caption;
    const char* shortcut;
    std::optional<TextId> hint;
};
// The separator has no caption but still takes up a position, which is why the item after it is at
// 4. A menu's own row, with position -1, has no hint.
const MenuEntry kMenuEntries[] = {
    {0, -1, TextId::FileMenu, "", std::nullopt},
    {0, 0, TextId::OpenItem, "Ctrl+O", TextId::OpenHint},
    {0, 1, TextId::SameWallpaperItem, "Ctrl+D", TextId::SameWallpaperHint},
    {0, 2, TextId::NoWallpaperItem, "F9", TextId::NoWallpaperHint},
    {0, 3, std::nullopt, "", std::nullopt},
    {0, 4, TextId::ExitItem, "Alt+F4", TextId::ExitHint},
    {1, -1, TextId::OptionMenu, "", std::nullopt},
    {1, 0, TextId::StatusBarItem, "", TextId::StatusBarItemHint},
    {1, 1, TextId::LinkItem, "", TextId::LinkHint},
    {2, -1, TextId::HelpMenu, "", std::nullopt},
    {2, 0, TextId::HelpTopicsItem, "F1", TextId::HelpTopicsHint},
    {2, 1, TextId::HomePageItem, "", TextId::HomePageHint},
    {2, 2, TextId::AboutItem, "", TextId::AboutHint},
};

std::string StatusTextOf(HWND statusBar) {
    wchar_t text[512] = {};
    // Wine's status bar gives its simple panel's text for index 0.
    ::SendMessageW(statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    return ShiftJisOf(text);
}

} // namespace

TEST_F(UiTexts, TheRunHasTheLocaleItIsNamedFor) {
    const LocaleRun* run = ThisRun();
    ASSERT_NE(run, nullptr);
    // The first two checks cover the environment and the next two the program's conclusions from
    // it, so a wrongly started run can be told from a wrong choice of language.
    EXPECT_EQ(::GetACP(), run->ansiCodePage);
    EXPECT_EQ(::GetUserDefaultUILanguage(), run->uiLanguage);
    EXPECT_EQ(UserUiLanguage(), run->language);
    EXPECT_EQ(TextCodePage(), run->textCodePage);
}

TEST_F(UiTexts, TheTablesHoldTheDesignsJapaneseAndTheEnglish) {
    // Two anchors of each table, so that a swapped table cannot pass the read-backs below.
    EXPECT_STREQ(JapaneseText(TextId::DisplayMethodCaption), "表示方法");
    // Plain literals take the compiler's execution character set, so these comparisons need it to
    // match the table's encoding. The u8 literal further down is UTF-8 under any such setting.
    EXPECT_STREQ(JapaneseText(TextId::AboutCaption), "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_STREQ(EnglishText(TextId::DisplayMethodCaption), "Layout");
    EXPECT_STREQ(EnglishText(TextId::ErrorCaption), "Error");
    ASSERT_NE(ThisRun(), nullptr);
    // In the text code page: Shift-JIS on code page 932, UTF-8 for Japanese elsewhere.
    const std::string caption = ThisRun()->language == UiLanguage::English ? "Error"
                                : ThisRun()->textCodePage == 932           ? "エラー"
                                                                           : u8"エラー";
    EXPECT_EQ(Text(TextId::ErrorCaption), caption);
}

TEST_F(UiTexts, EveryControlOfTheWindowShowsItsText) {
    ASSERT_NE(ThisRun(), nullptr);
    HWND form = CreateMainWindow();
    EXPECT_EQ(WideWindowTextOf(form), "Orvanel");
    for (const ControlText& control : kControls) {
        // The lookup is by text, so a control that is missing and one that shows the wrong
        // language both come back as null.
        EXPECT_NE(DescendantWithText(form, control.className, Expected(control.text)), nullptr)
            << control.className << " " << Expected(control.text);
    }
    // The two position fields have no translated text; they are counted, and each must start at
    // "0".
    int edits = 0;
    for (HWND window : DescendantsOf(form)) {
        if (_stricmp(WideClassNameOf(window).c_str(), "Edit") != 0) continue;
        ++edits;
        EXPECT_EQ(WideWindowTextOf(window), "0");
    }
    EXPECT_EQ(edits, 2);
}

TEST_F(UiTexts, EveryMenuItemShowsItsCaptionAndShortcut) {
    ASSERT_NE(ThisRun(), nullptr);
    HWND form = CreateMainWindow();
    HMENU bar = ::GetMenu(form);
    ASSERT_EQ(::GetMenuItemCount(bar), 3);
    for (const MenuEntry& entry : kMenuEntries) {
        // A menu's own caption is read from the bar and an item's from its submenu. The row {1,
        // -1} reads position 1 of the bar, and {1, 0} reads position 0 of submenu 1.
        HMENU menu = entry.position < 0 ? bar : ::GetSubMenu(bar, entry.menu);
        const int position = entry.position < 0 ? entry.menu : entry.position;
        // A separator has no text to compare, so its type bit is checked instead.
        if (!entry.caption) {
            EXPECT_EQ(::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) &
                          MF_SEPARATOR,
                      static_cast<UINT>(MF_SEPARATOR));
            continue;
        }
        const MenuText shown = MenuTextOf(menu, position);
        EXPECT_EQ(shown.caption, Expected(*entry.caption));
        EXPECT_EQ(shown.shortcut, entry.shortcut) << shown.caption;
    }
}

TEST_F(UiTexts, EveryHintShowsInTheStatusBar) {
    ASSERT_NE(ThisRun(), nullptr);
    HWND form = CreateMainWindow();
    ::ShowWindow(form, SW_SHOW);
    HWND statusBar = nullptr;
    for (HWND window : DescendantsOf(form)) {
        // The status bar is found by its class, since its text changes with the hints.
        if (WideClassNameOf(window) == "msctls_statusbar32") statusBar = window;
    }
    ASSERT_NE(statusBar, nullptr);
    // Near the bottom left corner, where a group box holds none of its controls.
    const auto hover = [&](HWND target) {
        RECT rect;
        ::GetWindowRect(target, &rect);
        ::SetCursorPos(rect.left + 3, rect.bottom - 3);
        ::SendMessageW(form, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // SendMessageW returned only after the form had handled WM_SETCURSOR, so the hint can be
        // read at once.
        return StatusTextOf(statusBar);
    };
    for (const ControlText& control : kControls) {
        HWND window = DescendantWithText(form, control.className, Expected(control.text));
        ASSERT_NE(window, nullptr) << Expected(control.text);
        EXPECT_EQ(hover(window), LongPart(control.hint)) << Expected(control.text);
    }
    // Both fields show the same text, so only their order tells them apart: Left is expected first
    // and Top second.
    std::vector<HWND> edits;
    for (HWND window : DescendantsOf(form)) {
        if (_stricmp(WideClassNameOf(window).c_str(), "Edit") == 0) edits.push_back(window);
    }
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(hover(edits[0]), LongPart(TextId::LeftEditHint));
    EXPECT_EQ(hover(edits[1]), LongPart(TextId::TopEditHint));
    EXPECT_EQ(hover(statusBar), LongPart(TextId::StatusBarHint));

    HMENU bar = ::GetMenu(form);
    // WM_MENUSELECT is sent as Windows would send it for a highlighted item, so no menu has to be
    // opened. The message after the loop, with flags 0xFFFF and no menu, is the one that reports a
    // closed menu.
    for (const MenuEntry& entry : kMenuEntries) {
        // Menu captions and the separator have no hint to show.
        if (entry.position < 0 || !entry.hint) continue;
        HMENU menu = ::GetSubMenu(bar, entry.menu);
        const UINT id = ::GetMenuItemID(menu, entry.position);
        ::SendMessageW(form, WM_MENUSELECT, MAKEWPARAM(id, MF_HILITE),
                       reinterpret_cast<LPARAM>(menu));
        EXPECT_EQ(StatusTextOf(statusBar), LongPart(*entry.hint)) << Expected(*entry.caption);
    }
    ::SendMessageW(form, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
}

TEST_F(UiTexts, TheVersionDialogShowsItsTexts) {
    ASSERT_NE(ThisRun(), nullptr);
    // The dialog is built on the main form, so that has to exist first.
    CreateMainWindow();
    TAboutBox about(*form_);
    EXPECT_EQ(WideWindowTextOf(about.Handle()), Expected(TextId::AboutCaption));
    for (const std::string& text : {std::string("Orvanel.EXE"), Expected(TextId::AboutComments)})
        EXPECT_NE(DescendantWithText(about.Handle(), "Static", text), nullptr) << text;
    EXPECT_NE(DescendantWithText(about.Handle(), "Button", "OK"), nullptr);
}

TEST_F(UiTexts, TheErrorBoxTheErrorDialogAndTheLastResortBoxShowTheirTexts) {
    ASSERT_NE(ThisRun(), nullptr);
    // The expectation is built from the Shift-JIS table, while the calls below pass Text(), which
    // is in the run's text code page. With Japanese on 1252 the match therefore also shows that
    // UTF-8 reached the box undamaged.
    const std::string valueNotSet = WithInserts(Expected(TextId::ValueNotSet), {"Wallpaper"});
    {
        BoxReading reading;
        // The watcher has to be running before the box opens, because the call that shows it
        // blocks until the watcher presses OK. The surrounding block ends each watcher before the
        // next starts; all three look for the same window class.
        WideWindowWatcher box("#32770", "Orvanel", ReadAndAnswer(reading));
        Application::Instance().ShowException(
            Error(ErrorKind::RegistryError, Text(TextId::ValueNotSet, {"Wallpaper"})));
        ASSERT_TRUE(reading.answered);
        // ShowException ends the message with a full stop; ShowErrorDialog, tested next, shows its
        // text as given.
        EXPECT_EQ(reading.text, valueNotSet + ".");
    }
    {
        BoxReading reading;
        WideWindowWatcher box("#32770", Expected(TextId::ErrorCaption), ReadAndAnswer(reading));
        ShowErrorDialog(nullptr, Text(TextId::ErrorCaption), Text(TextId::OutOfSystemResources));
        ASSERT_TRUE(reading.answered);
        EXPECT_EQ(reading.text, Expected(TextId::OutOfSystemResources));
    }
    {
        BoxReading reading;
        WideWindowWatcher box("#32770", Expected(TextId::LastResortCaption),
                              ReadAndAnswer(reading));
        ShowLastResortError(
            Error(ErrorKind::RegistryError, Text(TextId::ValueNotSet, {"Wallpaper"})));
        ASSERT_TRUE(reading.answered);
        // The box holds the origin on its first line and the message after the line break, and the
        // two are checked separately.
        const auto lineEnd = reading.text.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << reading.text;
        const std::string origin = Expected(TextId::LastResortOrigin);
        // The origin text has a second insert for the module, whose value is not fixed here. Only
        // the part before %2 is compared, with the error's kind filled in, as a prefix of what was
        // shown.
        const std::string beforeModule =
            WithInserts(origin.substr(0, origin.find("%2")), {"RegistryError"});
        EXPECT_EQ(reading.text.rfind(beforeModule, 0), 0u) << reading.text;
        EXPECT_EQ(reading.text.substr(lineEnd + 1), valueNotSet + ".");
    }
}

TEST_F(UiTexts, TheOpenDialogShowsItsTitleAndFileTypes) {
    ASSERT_NE(ThisRun(), nullptr);
    OpenPictureDialog dialog;
    dialog.SetTitle(Text(TextId::PictureDialogTitle));
    dialog.SetFilter(Text(TextId::PictureFilter));
    dialog.SetFilterIndex(1);
    std::vector<std::string> types;
    // Runs on the watcher's thread while Execute is inside the dialog. It collects the entries of
    // the file type box, cmb1, and then presses Cancel so that Execute can return.
    WideWindowWatcher watcher("#32770", Expected(TextId::PictureDialogTitle), [&](HWND shown) {
        HWND typeBox = ::GetDlgItem(shown, cmb1);
        const auto count = ::SendMessageW(typeBox, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            ::SendMessageW(typeBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            types.push_back(ShiftJisOf(text));
        }
        ::PostMessageW(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(shown, IDCANCEL)));
    });
    // Cancel was pressed, so no picture was chosen and the result must be false.
    EXPECT_FALSE(dialog.Execute(nullptr));
    // Without this, a dialog that was never found would show up only as a confusing difference
    // between the lists.
    ASSERT_TRUE(watcher.Done());
    // Every other part of the filter is a name.
    std::vector<std::string> names;
    const std::string list =
        NulSeparatedFilter(Expected(TextId::PictureFilter), IsShiftJisLeadByte);
    std::string::size_type start = 0;
    // Each part ends with a NUL, and an empty part ends the list. In A, *.a, B, *.b the even parts
    // 0 and 2 give the names A and B, and the odd ones are the patterns.
    for (int part = 0; start < list.size() && list[start] != '\0'; ++part) {
        const auto end = list.find('\0', start);
        if (part % 2 == 0) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(types, names);
}

namespace {

std::wstring WideOfShiftJis(const std::string& text) {
    // A Shift-JIS character of one or two bytes becomes one UTF-16 unit, so the byte count is
    // always room enough. An empty or failed conversion gives length 0 and an empty string.
    std::wstring wide(text.size(), L'\0');
    const int length = ::MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()),
                                             &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<std::wstring::size_type>(length) : 0);
    return wide;
}

// The text as a control draws it: "&x" shows x, "&&" an ampersand.
std::wstring DrawnText(const std::wstring& text) {
    std::wstring drawn;
    for (std::wstring::size_type i = 0; i < text.size(); ++i) {
        // Skipping the ampersand makes the loop append whatever follows it: "A&&B&C" becomes
        // "A&BC". An ampersand at the very end has nothing after it and is kept.
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        drawn += text[i];
    }
    return drawn;
}

// The size text takes in control's font: on one line, or word-wrapped within width.
SIZE DrawnSize(HWND control, const std::wstring& text, int wrapWidth = 0) {
    // Measures in the control's own font, as the control would draw, and puts the previous font
    // back before the device context is released.
    HDC dc = ::GetDC(control);
    HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    // DT_CALCRECT draws nothing and writes the needed size into this rectangle. When wrapping, a
    // single word wider than wrapWidth widens it, so the caller has to check the width as well as
    // the height. DT_NOPREFIX counts ampersands as text because DrawnText has already resolved
    // them.
    RECT room = {0, 0, wrapWidth, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room,
                DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return SIZE{room.right, room.bottom};
}

SIZE ClientSize(HWND window) {
    RECT client = {};
    ::GetClientRect(window, &client);
    // A client rectangle starts at (0, 0), so its right and bottom edges are the size.
    return SIZE{client.right, client.bottom};
}

// The hints measured against the status bar. It goes beyond the two tables above, which lack the
// hints of the two edit fields and of the status bar itself.
constexpr TextId kHints[] = {
    TextId::OpenHint,          TextId::SameWallpaperHint, TextId::NoWallpaperHint,
    TextId::ExitHint,          TextId::StatusBarItemHint, TextId::LinkHint,
    TextId::HelpTopicsHint,    TextId::HomePageHint,      TextId::AboutHint,
    TextId::WindowHint,        TextId::DisplayMethodHint, TextId::PositionHint,
    TextId::PositionCheckHint, TextId::LeftLabelHint,     TextId::LeftEditHint,
    TextId::TopLabelHint,      TextId::TopEditHint,       TextId::WindowPositionHint,
    TextId::StretchHint,       TextId::StatusBarHint,
};

} // namespace

// The designed sizes were made for the Japanese; the English must fit them as well.
TEST_F(UiTexts, NoEnglishTextIsCutOffAtTheDesignedSizes) {
    ASSERT_NE(ThisRun(), nullptr);
    // Skipping keeps the Japanese runs from counting as measured.
    if (ThisRun()->language != UiLanguage::English) GTEST_SKIP() << "the English run measures";
    HWND form = CreateMainWindow();
    for (const ControlText& control : kControls) {
        HWND window = DescendantWithText(form, control.className, Expected(control.text));
        ASSERT_NE(window, nullptr) << Expected(control.text);
        const SIZE client = ClientSize(window);
        const int frame = FrameOf(control.room);
        // Ampersands are removed first, since the control does not draw them and counting them
        // would make the text seem too wide.
        const std::wstring drawn = DrawnText(WideOfShiftJis(Expected(control.text)));
        if (control.room == Room::WrappedButton) {
            // This button breaks its caption into lines, so it is measured wrapped within the
            // width left inside its frame, and both the width and the number of lines can be too
            // much.
            const SIZE wrapped = DrawnSize(window, drawn, client.cx - frame);
            EXPECT_LE(wrapped.cx, client.cx - frame) << Expected(control.text);
            EXPECT_LE(wrapped.cy, client.cy - frame) << Expected(control.text);
        } else {
            const SIZE line = DrawnSize(window, drawn);
            // One-line texts must fit together with the mark or margin that the control draws
            // beside them.
            EXPECT_LE(line.cx + frame, client.cx)
                << Expected(control.text) << " in " << client.cx << " pixels";
            // A group's caption stands on its frame, above the client area's inside.
            if (control.room != Room::GroupCaption) {
                EXPECT_LE(line.cy, client.cy) << Expected(control.text);
            }
        }
    }

    HWND statusBar = nullptr;
    for (HWND window : DescendantsOf(form)) {
        if (WideClassNameOf(window) == "msctls_statusbar32") statusBar = window;
    }
    ASSERT_NE(statusBar, nullptr);
    // The simple panel's text ends before the size grip.
    const int hintRoom = ClientSize(statusBar).cx - ::GetSystemMetrics(SM_CXVSCROLL) - 4;
    // Only the long part of a hint is shown in the status bar, so only that part is measured.
    for (const TextId hint : kHints)
        EXPECT_LE(DrawnSize(statusBar, WideOfShiftJis(LongPart(hint))).cx, hintRoom)
            << Expected(hint);

    TAboutBox about(*form_);
    // The one-line labels of the version dialog, whatever their texts.
    for (HWND label : DescendantsOf(about.Handle())) {
        // The comments label wraps and is measured by itself below; the other labels must fit on
        // one line.
        if (_stricmp(WideClassNameOf(label).c_str(), "Static") != 0 ||
            WideWindowTextOf(label) == Expected(TextId::AboutComments))
            continue;
        const std::wstring text = WideOfShiftJis(WideWindowTextOf(label));
        EXPECT_LE(DrawnSize(label, text).cx, ClientSize(label).cx) << WideWindowTextOf(label);
    }
    for (const TextId label : {TextId::AboutComments}) {
        HWND window = DescendantWithText(about.Handle(), "Static", Expected(label));
        ASSERT_NE(window, nullptr);
        const SIZE client = ClientSize(window);
        // Wrapped to the label's own width, so a text that is too long shows up as too many lines,
        // that is, in the height.
        const SIZE wrapped = DrawnSize(window, WideOfShiftJis(Expected(label)), client.cx);
        EXPECT_LE(wrapped.cy, client.cy) << "on one line: " << Expected(label);
    }
}

namespace {

// The files HtmlHelpW was asked to show.
std::vector<std::wstring> htmlHelpFiles;
// Takes the place of HtmlHelpW: it notes the file and opens no window. Calls without a file are
// not recorded, since a null pointer cannot become a string.
HWND WINAPI RecordHtmlHelp(HWND, LPCWSTR file, UINT, DWORD_PTR) {
    if (file) htmlHelpFiles.push_back(file);
    return nullptr;
}
// Fetched from kernel32's exports while the program's globals are initialised, before the test
// sets its hook. Calling ::GetProcAddress from the replacement would go through the hooked import
// and come back to itself.
const auto realGetProcAddress =
    reinterpret_cast<decltype(&::GetProcAddress)>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetProcAddress")));
FARPROC WINAPI FindRecordingHtmlHelp(HMODULE module, LPCSTR name) {
    // A name whose high word is zero is an ordinal and not a pointer, so that has to be ruled out
    // before a string is made from it. Everything except HtmlHelpW goes on to the real function.
    if (HIWORD(name) == 0 || std::string(name) != "HtmlHelpW")
        return realGetProcAddress(module, name);
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordHtmlHelp));
}

} // namespace

TEST_F(UiTexts, HelpOpensTheHelpFileOfTheUsersLanguage) {
    ASSERT_NE(ThisRun(), nullptr);
    // The help file is set with the ending .hlp, while the test expects the compiled help file
    // beside it in the user's language.
    Application::Instance().SetHelpFile(CompanionFile(L".hlp"));
    // The list is global, so entries from an earlier call would otherwise be counted here.
    htmlHelpFiles.clear();
    {
        // The hook is limited to this block, so lookups after the two help calls reach the real
        // function again.
        const ImportHook hook("kernel32.dll", "GetProcAddress",
                              reinterpret_cast<void*>(&FindRecordingHtmlHelp));
        ShowHelpContents(nullptr);
        ShowHelpContext(nullptr, 6);
    }
    const std::wstring expected =
        CompanionFile(ThisRun()->language == UiLanguage::Japanese ? L".chm" : L".en.chm");
    // The contents and the context call must each ask for the same file once. Japanese on 1252
    // also expects .chm, because the language decides and not the code page.
    EXPECT_EQ(htmlHelpFiles, (std::vector<std::wstring>{expected, expected}));
}

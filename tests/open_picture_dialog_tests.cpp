// The open dialog for pictures, answered from a watcher thread: its title, file types, options
// and folder; cancelling and choosing; the preview of the selected picture with its size.
#include "platform/ansi_path.h"
#include "support/bmp_making.h"
#include "support/solid_bmp.h"
#include "support/test_files.h"
#include "support/window_watcher.h"
#include "ui/open_picture_dialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <dlgs.h>

#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Drives the real dialog from a second thread, as Execute blocks the test's own thread until the
// dialog closes. Each test that opens it first makes a WindowWatcher, whose callback gets the
// window found by class and title, reads or works its controls through messages and leaves what it
// saw in locals captured by reference. The callback has to end by pressing a button, or Execute
// would not return; the checks on those locals follow after it.
constexpr char kTitle[] = "壁紙の設定";
// Names and patterns alternate, so this makes three types. SetFilterIndex counts them from 1 and
// the type box from 0: filter index 2 is the JPEG entry, which TypeShown reports as 1.
constexpr char kFilter[] =
    "ビットマップ (*.bmp)|*.bmp|JPEG イメージファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
    "画像ファイル (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg";

// The file-name box: a combo box or an edit, depending on the system's dialog.
HWND FileNameBox(HWND dialog) {
    HWND box = ::GetDlgItem(dialog, cmb13);
    return box ? box : ::GetDlgItem(dialog, edt1);
}

// Posted, not sent, so the watcher thread goes on at once. Choosing a missing file makes the
// dialog open a message box inside its handling of the click; a sent click would hold the callback
// until that box closed, and the callback is what closes it.
void Press(HWND dialog, int buttonId) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, buttonId)));
}

void Choose(HWND dialog, const std::string& name) {
    ::SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The text was sent, so it stands in the box before this posted click is handled.
    Press(dialog, IDOK);
}

// The dialog works in UTF-16: its answers to CDM_ messages are UTF-16 whoever asks.
std::string FolderShown(HWND dialog) {
    wchar_t folder[MAX_PATH] = {};
    ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    char ansi[2 * MAX_PATH] = {};
    ::WideCharToMultiByte(CP_ACP, 0, folder, -1, ansi, sizeof ansi, nullptr, nullptr);
    return ansi;
}

std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

// The file type the dialog shows selected, counted from 0.
int TypeShown(HWND dialog) {
    return static_cast<int>(::SendMessageA(::GetDlgItem(dialog, cmb1), CB_GETCURSEL, 0, 0));
}

// Picks a file type (counted from 0) in the type box, with the notifications a click in its
// list sends.
void PickType(HWND dialog, int index) {
    HWND typeBox = ::GetDlgItem(dialog, cmb1);
    ::SendMessageA(typeBox, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL moves the selection without telling the parent, so the dialog learns of the new
    // type from these messages.
    for (const WORD code : {CBN_SELCHANGE, CBN_SELENDOK}) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, code),
                       reinterpret_cast<LPARAM>(typeBox));
    }
}

// Finds the first child dialog, whatever its title. GetDlgItem looks at direct children alone, so
// the preview's controls have to be asked of this page and not of the dialog.
HWND PreviewPage(HWND dialog) {
    return ::FindWindowExA(dialog, nullptr, "#32770", nullptr);
}

class OpenPictureDialogTest : public ::testing::Test {
protected:
    OpenPictureDialogTest() {
        WriteBytes(folder.File("testorig.jpg"), ReadBytes(TestImage("testorig.jpg")));
        WriteBytes(folder.File("red.bmp"), SolidBmp(40, 20, RGB(255, 0, 0)));
        WriteBytes(folder.File("broken.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 'n', 'o', 't'});
        dialog.SetTitle(kTitle);
        dialog.SetFilter(kFilter);
        dialog.SetFilterIndex(1);
        dialog.SetInitialDir(ToWide(folder.Path()));
    }
    // Choosing a file makes its folder the current one; the scratch folder must be free to go.
    ~OpenPictureDialogTest() override { ::SetCurrentDirectoryA(startFolder.c_str()); }

    // Read while the fixture is built, before a dialog can change it. The destructor's body runs
    // before the members go, so the process has left the scratch folder by the time the folder
    // member is destroyed.
    std::string startFolder = CurrentFolder();
    ScratchFolder folder;
    OpenPictureDialog dialog;
};

} // namespace

TEST_F(OpenPictureDialogTest, ShowsTitleFileTypesFolderAndOptionsAndCancelChangesNothing) {
    dialog.SetFileName(ToWide("keep.bmp"));
    std::vector<std::string> types;
    int selectedType = -1;
    std::string folderShown, nameShown;
    // Starts at the failing value, like the type and the preview flag, so a callback that never
    // ran cannot pass for a good dialog.
    bool readOnlyBoxShown = true;
    LONG style = 0;
    bool previewBesideTheList = false;
    WindowWatcher watcher("#32770", kTitle, [&](HWND shown) {
        HWND typeBox = ::GetDlgItem(shown, cmb1);
        const auto count = ::SendMessageA(typeBox, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            ::SendMessageA(typeBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            types.push_back(text);
        }
        selectedType = static_cast<int>(::SendMessageA(typeBox, CB_GETCURSEL, 0, 0));
        folderShown = FolderShown(shown);
        nameShown = TextOf(FileNameBox(shown));
        HWND readOnly = ::GetDlgItem(shown, chx1);
        readOnlyBoxShown = readOnly && ::IsWindowVisible(readOnly);
        style = ::GetWindowLongA(shown, GWL_STYLE);
        RECT list = {}, preview = {};
        ::GetWindowRect(FindDescendant(shown, "SysListView32"), &list);
        ::GetWindowRect(::GetDlgItem(PreviewPage(shown), kPicturePreviewBoxId), &preview);
        // Both rectangles are in screen coordinates, so they compare across parents. With neither
        // window found they stay zero and 0 >= 0 would hold; the width check catches that.
        previewBesideTheList = preview.left >= list.right && preview.right > preview.left;
        Press(shown, IDCANCEL);
    });

    EXPECT_FALSE(dialog.Execute(nullptr));
    ASSERT_TRUE(watcher.Done());
    EXPECT_EQ(types, (std::vector<std::string>{"ビットマップ (*.bmp)",
                                               "JPEG イメージファイル (*.jpg;*.jpeg)",
                                               "画像ファイル (*.bmp;*.jpg;*.jpeg)"}));
    EXPECT_EQ(selectedType, 0);
    EXPECT_STRCASEEQ(folderShown.c_str(), folder.Path().c_str());
    EXPECT_EQ(nameShown, "keep.bmp");
    EXPECT_FALSE(readOnlyBoxShown);
    EXPECT_EQ(style & WS_THICKFRAME, 0) << "not resizable";
    EXPECT_TRUE(previewBesideTheList);

    EXPECT_EQ(dialog.FileName(), L"keep.bmp");
    EXPECT_EQ(dialog.InitialDir(), ToWide(folder.Path()));
}

// One dialog object runs three times. It opens at 1 (filter index 2), and type 2 is picked but
// cancelled; it must open at 1 again, where type 2 is picked along with a file; the third run must
// open at 2.
TEST_F(OpenPictureDialogTest, ChoosingAFileReturnsItAndTheNextRunOpensAtTheFileTypeInUse) {
    dialog.SetFilterIndex(2);
    const std::string chosen = folder.File("testorig.jpg");
    int typeShown = -1;
    {
        // A type picked in a dialog that is then cancelled is not kept.
        WindowWatcher watcher("#32770", kTitle, [&](HWND shown) {
            typeShown = TypeShown(shown);
            PickType(shown, 2);
            Press(shown, IDCANCEL);
        });
        EXPECT_FALSE(dialog.Execute(nullptr));
        ASSERT_TRUE(watcher.Done());
    }
    EXPECT_EQ(typeShown, 1);
    {
        WindowWatcher watcher("#32770", kTitle, [&](HWND shown) {
            typeShown = TypeShown(shown);
            PickType(shown, 2);
            Choose(shown, chosen);
        });
        ASSERT_TRUE(dialog.Execute(nullptr));
        ASSERT_TRUE(watcher.Done());
    }
    EXPECT_EQ(typeShown, 1) << "the cancelled run changed the type";
    EXPECT_EQ(::lstrcmpiW(dialog.FileName().c_str(), ToWide(chosen).c_str()), 0);
    {
        WindowWatcher watcher("#32770", kTitle, [&](HWND shown) {
            typeShown = TypeShown(shown);
            Press(shown, IDCANCEL);
        });
        EXPECT_FALSE(dialog.Execute(nullptr));
        ASSERT_TRUE(watcher.Done());
    }
    EXPECT_EQ(typeShown, 2) << "the type in use when the file was chosen";
}

TEST_F(OpenPictureDialogTest, RefusesAFileOrFolderThatDoesNotExist) {
    for (const std::string& missing : {folder.File("missing.jpg"), folder.File("nowhere\\x.jpg")}) {
        SCOPED_TRACE(missing);
        bool refused = false;
        WindowWatcher watcher("#32770", kTitle, [&](HWND shown) {
            Choose(shown, missing);
            // The system's message box about it, owned by the dialog.
            HWND message = WaitForWindow("#32770", "", shown);
            refused = message != nullptr;
            // If no box came, the callback still goes on to Cancel: Execute returns and the test
            // fails on the flag instead of hanging.
            if (message) ::PostMessageA(message, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // A modal box disables its owner until it closes, so an enabled dialog is ready for
            // the Cancel click.
            WaitUntil([&] { return ::IsWindowEnabled(shown) != FALSE; });
            Press(shown, IDCANCEL);
        });
        EXPECT_FALSE(dialog.Execute(nullptr));
        EXPECT_TRUE(refused);
        EXPECT_EQ(dialog.FileName(), L"");
    }
}

TEST_F(OpenPictureDialogTest, PreviewShowsTheSelectedPicturesSizeAndNothingForABrokenOne) {
    dialog.SetFilterIndex(3);
    struct Step {
        const char* item;
        std::string expected;
        std::string shown;
    };
    // The broken file stands between two good ones: its empty text shows that the size before it
    // was cleared, and the next size that the preview still works.
    std::vector<Step> steps = {
        {"testorig", " (227x149)", ""}, {"broken", "", ""}, {"red", " (40x20)", ""}};
    WindowWatcher watcher("#32770", kTitle, [&](HWND shown) {
        HWND label = ::GetDlgItem(PreviewPage(shown), kPictureSizeLabelId);
        for (Step& step : steps) {
            if (SelectListItem(shown, step.item)) {
                WaitUntil([&] { return TextOf(label) == step.expected; }, 5000);
            }
            // Stored whether the wait succeeded or not; the comparison after Execute reports a
            // label that never got there.
            step.shown = TextOf(label);
        }
        Press(shown, IDCANCEL);
    });
    EXPECT_FALSE(dialog.Execute(nullptr));
    for (const Step& step : steps)
        EXPECT_EQ(step.shown, step.expected) << step.item;
}

// The preview of crafted BMPs, reached with the arrow keys in the file list: it reads them as
// the apply does and the dialog goes on (GDI's own reading of them ended the process).
TEST_F(OpenPictureDialogTest, CraftedBmpsPreviewAsTheApplyReadsThemWhileTheKeysMoveThroughThem) {
    // A folder of its own, so the list holds just these three. The prefixes a, b and c give the
    // order in which the keys reach them.
    ScratchFolder crafted;
    WriteBytes(crafted.File("a-offbits.bmp"), BmpWithPixelsFarBeyondItsEnd());
    WriteBytes(crafted.File("b-huge.bmp"), HugeOneBitBmpWithSixteenBytes());
    WriteBytes(crafted.File("c-red.bmp"), SolidBmp(30, 10, RGB(255, 0, 0)));
    dialog.SetInitialDir(ToWide(crafted.Path()));
    dialog.SetFilterIndex(1);
    const std::vector<std::string> expected = {" (40x20)", "", " (30x10)"};
    std::vector<std::string> shown;
    WindowWatcher watcher("#32770", kTitle, [&](HWND shownDialog) {
        HWND label = ::GetDlgItem(PreviewPage(shownDialog), kPictureSizeLabelId);
        HWND list = FindDescendant(shownDialog, "SysListView32");
        // Keys sent before the list is filled would move through fewer items than the loop counts
        // on.
        WaitUntil([&] { return ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 3; }, 5000);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const WPARAM key = i == 0 ? VK_HOME : VK_DOWN;
            ::SendMessageA(list, WM_KEYDOWN, key, 0);
            ::SendMessageA(list, WM_KEYUP, key, 0);
            WaitUntil([&] { return TextOf(label) == expected[i]; }, 5000);
            shown.push_back(TextOf(label));
        }
        Press(shownDialog, IDCANCEL);
    });
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(shown, expected);
}

TEST(OpenPictureDialogInitialDir, DropsOneTrailingBackslashExceptAfterADriveColon) {
    // One backslash goes, even of two. The path is handed over as UTF-16, where the two-byte
    // character is a single unit, so its 0x5C is not taken for a separator; a real backslash after
    // it is still dropped.
    const struct {
        std::string given;
        std::string kept;
    } cases[] = {
        {"C:\\Pics\\", "C:\\Pics"},
        {"C:\\Pics", "C:\\Pics"},
        {"C:\\", "C:\\"},
        {"", ""},
        {"C:\\Pics\\\\", "C:\\Pics\\"},
        // "表" is 0x95 0x5C: its second byte is no backslash of its own.
        {"C:\\\x95\x5c", "C:\\\x95\x5c"},
        {"C:\\\x95\x5c\\", "C:\\\x95\x5c"},
    };
    for (const auto& c : cases) {
        OpenPictureDialog dialog;
        dialog.SetInitialDir(ToWide(c.given));
        EXPECT_EQ(dialog.InitialDir(), ToWide(c.kept)) << c.given;
    }
}

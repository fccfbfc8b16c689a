// The version dialog: its window tree against the design, and how it closes when shown modally.
#include "forms/form.h"
#include "platform/handles.h"
#include "support/window_watcher.h"
#include "ui/about_box.h"
#include "ui/form_look.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Used twice: as the title the box must carry, and as the text by which the modal test's watcher
// picks out the shown window.
constexpr char kCaption[] = "ﾊﾞｰｼﾞｮﾝ情報";

// A real, visible window for the box to belong to. The modal test reads its enabled state during
// and after ShowModal, and expects it to be the active window at the end.
class OwnerForm : public Form {
public:
    OwnerForm() {
        CreateForm("TAboutOwner", "owner", WS_OVERLAPPEDWINDOW, 0, Bounds{0, 0, 300, 200}, nullptr,
                   nullptr, kProgramLook);
        Show(SW_SHOWNORMAL);
        ::SetActiveWindow(Handle());
    }
};

// The window's rectangle in its parent's client area: left, top, width, height.
Bounds BoundsInParent(HWND window) {
    // MapWindowPoints takes the RECT as two POINTs, so both corners move from screen to parent
    // client coordinates in one call. A panel spanning 8,8 to 231,137 there gives a width of 231 -
    // 8 = 223 and a height of 129.
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return Bounds{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// One expected child window. ExpectControls matches rows to children by index, so the order of the
// rows is part of the design being checked.
struct DesignedControl {
    const char* className;
    std::string text;
    Bounds bounds;
    // A one-line label is at least as wide as designed, and wider when its text needs it.
    bool growsToItsText = false;
};

int OneLineTextWidth(HWND control) {
    const std::string text = TextOf(control);
    // The control's own font has to be selected, or the text would be measured in the DC's default
    // font. As font is declared after dc, it is destroyed first, while the DC is still held.
    const ReleaseDCOnExit dc(control);
    const RestoreSelectionOnExit font(
        dc.Get(), reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    // With DT_CALCRECT nothing is drawn; the rectangle is widened to fit instead. Its left edge
    // stays 0, so right is the width.
    RECT needed = {0, 0, 0, 0};
    ::DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &needed,
                DT_CALCRECT | DT_SINGLELINE);
    return needed.right;
}

void ExpectControls(HWND parent, const std::vector<DesignedControl>& design) {
    const std::vector<HWND> children = ChildrenOf(parent);
    // Keeps children[i] in range below. A failed ASSERT leaves only this function, not the calling
    // test, so callers must check sizes themselves before indexing.
    ASSERT_EQ(children.size(), design.size());
    for (std::size_t i = 0; i < design.size(); ++i) {
        SCOPED_TRACE(design[i].text.empty() ? design[i].className : design[i].text);
        // Window class names are case-insensitive in Windows, so case is ignored here too.
        EXPECT_STRCASEEQ(ClassNameOf(children[i]).c_str(), design[i].className);
        EXPECT_EQ(TextOf(children[i]), design[i].text);
        const Bounds bounds = BoundsInParent(children[i]);
        EXPECT_EQ(bounds.left, design[i].bounds.left);
        EXPECT_EQ(bounds.top, design[i].bounds.top);
        EXPECT_EQ(bounds.height, design[i].bounds.height);
        if (design[i].growsToItsText) {
            EXPECT_GE(bounds.width, design[i].bounds.width);
            EXPECT_GE(bounds.width, OneLineTextWidth(children[i])) << "the whole text shows";
            EXPECT_EQ(::GetWindowLongA(children[i], GWL_STYLE) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
        } else {
            EXPECT_EQ(bounds.width, design[i].bounds.width);
        }
    }
}

// Reads a string from the version resource of the running test executable. Failures come back as
// bracketed text rather than ending the test, so the comparison using it fails and shows what was
// absent.
std::string VersionText(const char* name) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    std::vector<char> data(::GetFileVersionInfoSizeA(path, &ignored));
    // The size is 0 when there is no version resource, which leaves data empty and skips the
    // second call.
    if (data.empty() ||
        !::GetFileVersionInfoA(path, 0, static_cast<DWORD>(data.size()), data.data())) {
        return "(no version resource)";
    }
    char* value = nullptr;
    UINT length = 0;
    // The block is named by language and code page in hexadecimal; strings stored under another
    // pair are not found.
    const std::string query = std::string("\\StringFileInfo\\041103A4\\") + name;
    if (!::VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) {
        return "(no " + std::string(name) + ")";
    }
    // value points into data, so the text is copied into the returned string before data is freed.
    return value;
}

} // namespace

TEST(AboutBox, IsAFixedDialogOfTheDesignedClientSizeCentredOnTheScreen) {
    OwnerForm owner;
    TAboutBox box(owner);
    HWND window = box.Handle();
    EXPECT_EQ(ClassNameOf(window), "TAboutBox");
    EXPECT_EQ(TextOf(window), kCaption);
    EXPECT_EQ(::GetWindow(window, GW_OWNER), owner.Handle());
    EXPECT_FALSE(::IsWindowVisible(window)) << "created hidden; ShowModal shows it";

    const LONG style = ::GetWindowLongA(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << "not sizeable";
    EXPECT_NE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);

    RECT client = {};
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, 239);
    EXPECT_EQ(client.bottom, 167);
    RECT outer = {};
    ::GetWindowRect(window, &outer);
    // Centring goes by the outer rectangle, frame and caption included, not the client area. On a
    // screen 1024 wide, a box 245 wide starts at (1024 - 245) / 2 = 389, the half pixel dropped.
    EXPECT_EQ(outer.left, (::GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
    EXPECT_EQ(outer.top, (::GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
}

TEST(AboutBox, HoldsThePanelWithPictureAndLabelsThenTheDefaultOkButton) {
    OwnerForm owner;
    TAboutBox box(owner);
    ExpectControls(box.Handle(),
                   {{"TPanel", "", {8, 8, 223, 129}}, {"Button", "OK", {79, 140, 75, 25}}});
    const std::vector<HWND> top = ChildrenOf(box.Handle());
    ASSERT_EQ(top.size(), 2u);
    ExpectControls(top[0], {{"TImage", "", {8, 8, 65, 57}},
                            {"Static", "Orvanel.EXE", {88, 16, 125, 12}, true},
                            {"Static", "Version 1.1.0", {88, 40, 65, 12}},
                            {"Static", VersionText("LegalCopyright"), {8, 80, 185, 12}, true},
                            {"Static", "Orvanelを設定します。", {8, 104, 176, 12}}});
    EXPECT_EQ(VersionText("FileDescription"), "Orvanelを設定します。");

    HWND ok = top[1];
    const LONG okStyle = ::GetWindowLongA(ok, GWL_STYLE);
    EXPECT_EQ(okStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_NE(okStyle & WS_TABSTOP, 0);
    EXPECT_EQ(::SendMessageA(box.Handle(), DM_GETDEFID, 0, 0),
              MAKELRESULT(::GetDlgCtrlID(ok), DC_HASDEFID));
    EXPECT_EQ(::GetNextDlgTabItem(box.Handle(), nullptr, FALSE), ok) << "the only tab stop";

    const std::vector<HWND> labels = ChildrenOf(top[0]);
    const LONG commentsStyle = ::GetWindowLongA(labels.at(4), GWL_STYLE);
    EXPECT_EQ(commentsStyle & SS_TYPEMASK, SS_LEFT) << "word-wrapped";
    for (HWND control : {labels.at(1), labels.at(4), ok}) {
        LOGFONTA font = {};
        ASSERT_TRUE(::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)),
                                 sizeof font, &font));
        EXPECT_STREQ(font.lfFaceName, "ＭＳ Ｐゴシック");
        EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
        EXPECT_EQ(font.lfHeight, -12);
    }
}

TEST(AboutBox, PictureIsTheStored64x56SixteenColourBitmap) {
    // LR_CREATEDIBSECTION keeps the stored colour depth, which a screen-compatible bitmap would
    // lose.
    DeleteBitmapOnExit stored(static_cast<HBITMAP>(::LoadImageA(
        ::GetModuleHandleA(nullptr), "PROGRAMICON", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    DIBSECTION dib = {};
    // GetObject fills a whole DIBSECTION only for a DIB section, so this also catches a failed
    // load.
    ASSERT_EQ(::GetObjectA(stored.Get(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, 64);
    EXPECT_EQ(dib.dsBm.bmHeight, 56);
    EXPECT_EQ(dib.dsBmih.biBitCount, 4);
}

namespace {

struct ModalCase {
    const char* name;
    // What the user does to the shown box (from the watcher's thread), ok being its OK button.
    void (*act)(HWND box, HWND ok);
    int expectedResult;
};

const ModalCase kModalCases[] = {
    {"Enter", [](HWND, HWND ok) { PostKey(ok, VK_RETURN); }, IDOK},
    {"OkButton", [](HWND, HWND ok) { ::PostMessageA(ok, BM_CLICK, 0, 0); }, IDOK},
    {"CloseBox", [](HWND box, HWND) { ::PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    // Escape closes nothing: the Enter after it is what ends the loop, with its own result.
    {"EscapeDoesNothing",
     [](HWND, HWND ok) {
         // If Escape closed the box with IDCANCEL, the result would differ from the expected IDOK.
         PostKey(ok, VK_ESCAPE);
         PostKey(ok, VK_RETURN);
     },
     IDOK},
};

class AboutBoxModal : public ::testing::TestWithParam<ModalCase> {};

} // namespace

TEST_P(AboutBoxModal, ClosesWithTheResultOfWhatTheUserDid) {
    OwnerForm owner;
    TAboutBox box(owner);
    // Starts as true so that the test fails if the watcher's callback never runs.
    bool ownerEnabledWhileShown = true;
    // Set up before ShowModal, which does not return until the box closes; the callback has to act
    // from outside that call.
    WindowWatcher watcher("TAboutBox", kCaption, [&](HWND shown) {
        ownerEnabledWhileShown = ::IsWindowEnabled(owner.Handle()) != FALSE;
        GetParam().act(shown, ChildrenOf(shown).at(1));
    });
    EXPECT_EQ(box.ShowModal(), GetParam().expectedResult);
    EXPECT_TRUE(watcher.Done());
    EXPECT_FALSE(ownerEnabledWhileShown);
    EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
    // The box object outlives the modal loop, so its handle can still be asked whether it is
    // hidden.
    EXPECT_FALSE(::IsWindowVisible(box.Handle()));
    EXPECT_EQ(::GetActiveWindow(), owner.Handle()) << "the owner is active again";
}

INSTANTIATE_TEST_SUITE_P(Closing, AboutBoxModal, ::testing::ValuesIn(kModalCases),
                         [](const auto& test) { return std::string(test.param.name); });

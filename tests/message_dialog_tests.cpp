// The error dialog: caption, icon, text, its one button, and its place on the screen.
#include "forms/form.h"
#include "forms/message_dialog.h"
#include "support/window_watcher.h"
#include "ui/form_look.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Windows itself gives these ids to the parts of its message boxes, so GetDlgItem finds the parts
// without any help from the program.
constexpr int kMessageTextId = 0xFFFF;
constexpr int kMessageIconId = 0x0440;

// An owner in the screen's corner, so that centring on it and on the screen differ.
class CornerOwner : public Form {
public:
    CornerOwner() {
        CreateForm("TCornerOwner", "owner", WS_OVERLAPPEDWINDOW, 0, Bounds{0, 0, 240, 160}, nullptr,
                   nullptr, kProgramLook);
        Show(SW_SHOWNORMAL);
    }
};

struct SeenBox {
    std::string text;
    bool errorIcon = false;
    std::vector<std::string> buttons;
    RECT bounds = {};
    bool ownerEnabled = true;
};

// Copies everything out of the box while it is open, because its windows are gone by the time
// ShowErrorDialog returns.
SeenBox Look(HWND box, HWND owner) {
    SeenBox seen;
    seen.text = TextOf(::GetDlgItem(box, kMessageTextId));
    const auto icon = reinterpret_cast<HICON>(
        ::SendMessageA(::GetDlgItem(box, kMessageIconId), STM_GETICON, 0, 0));
    // LoadIconA with a null instance hands out a shared system icon, so comparing handles is
    // enough. The null check keeps a box without an icon from matching a failed load.
    seen.errorIcon = icon != nullptr && icon == ::LoadIconA(nullptr, IDI_HAND);
    for (HWND child : ChildrenOf(box)) {
        // Window class names ignore case, and a hidden button does not count as one the user sees.
        if (_stricmp(ClassNameOf(child).c_str(), "Button") == 0 && ::IsWindowVisible(child)) {
            seen.buttons.push_back(TextOf(child) + "#" + std::to_string(::GetDlgCtrlID(child)));
        }
    }
    ::GetWindowRect(box, &seen.bounds);
    seen.ownerEnabled = ::IsWindowEnabled(owner) != FALSE;
    return seen;
}

class ErrorDialogKeys : public ::testing::TestWithParam<UINT> {};

} // namespace

TEST_P(ErrorDialogKeys, ShowsTheTextWithTheErrorIconAndOneOkButtonCentredOnTheScreen) {
    CornerOwner owner;
    const std::string text = "指定されたファイルが見つかりません。";
    SeenBox seen;
    // The watcher has to exist before ShowErrorDialog is called, since that call blocks until the
    // box is closed.
    WindowWatcher watcher("#32770", "エラー", [&](HWND box) {
        seen = Look(box, owner.Handle());
        PostKey(::GetDlgItem(box, IDOK), GetParam());
    });
    ShowErrorDialog(owner.Handle(), "エラー", text); // returns once the key closed it
    // Without a visit from the watcher, seen holds only its defaults and the checks below would
    // mean nothing.
    ASSERT_TRUE(watcher.Done());
    EXPECT_EQ(seen.text, text);
    EXPECT_TRUE(seen.errorIcon);
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK#1"});
    const int width = seen.bounds.right - seen.bounds.left;
    const int height = seen.bounds.bottom - seen.bounds.top;
    // On a screen 1920 wide, a box 300 wide starts at (1920 - 300) / 2 = 810. Centred on the
    // 240-wide owner at 0 it would start at -30.
    EXPECT_EQ(seen.bounds.left, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(seen.bounds.top, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    EXPECT_FALSE(seen.ownerEnabled) << "modal to its owner";
    EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
}

// OK is both the default button (Enter) and the cancel button (Escape).
INSTANTIATE_TEST_SUITE_P(OkIsDefaultAndCancel, ErrorDialogKeys,
                         ::testing::Values(VK_RETURN, VK_ESCAPE), [](const auto& test) {
                             return test.param == VK_RETURN ? "Enter" : "Escape";
                         });

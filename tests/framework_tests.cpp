// The window framework: errors end a handler in the application's error box, controls behave.
#include "forms/application.h"
#include "forms/button_controls.h"
#include "forms/drop_target.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "platform/errors.h"
#include "platform/system_function.h"
#include "support/dialog_answerer.h"
#include "support/import_hook.h"
#include "support/message_queue.h"
#include "support/window_watcher.h"
#include "ui/form_look.h"

#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace orvanel;
using orvanel::test::DialogAnswerer;
using orvanel::test::ProcessMessages;
using orvanel::test::WaitUntil;

namespace {

// Drives real windows through the framework by sending or posting messages, then checks what the
// handlers, menu and controls did. Each test that expects an error box sets the application title
// first, because the answerer looks for a box under that same title. The answerer exists before
// the error is raised, and its text or owner is read only after WaitAnswered has succeeded.
constexpr UINT kFailingMessage = WM_APP + 1;

class TestForm : public Form {
public:
    void Create() {
        CreateForm("TTestForm", "test", WS_OVERLAPPEDWINDOW, 0, Bounds{10, 10, 300, 200}, nullptr,
                   nullptr, kProgramLook);
    }
    int clicks = 0;
    CheckBox check;
    RadioGroup radios;
    // Set only by WM_APP + 2, so a true value shows that the window procedure still dispatches
    // after an earlier handler threw.
    bool handledAfterError = false;

protected:
    void CreateControls() override {
        check.Create(*this, Handle(), "check", Bounds{8, 8, 100, 17});
        // The handler captures this, which holds because the check box is a member and shares the
        // form's lifetime.
        check.onClick = [this] { ++clicks; };
        // Two items make 0 and 1 the item indexes, with -1 for no selection.
        radios.Create(*this, Handle(), "radios", Bounds{8, 40, 89, 113}, {"a", "b"});
    }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kFailingMessage) {
            // The exception leaves HandleMessage without a result, so the framework has to catch
            // it before it reaches the system code that called the window procedure. The text has
            // no final period; the box adds it.
            throw Error(ErrorKind::RegistryError, "'WallpaperStyle' の設定に失敗しました");
        }
        if (message == WM_APP + 2) handledAfterError = true;
        return DefaultHandling(message, wParam, lParam);
    }
};

// A form with a menu whose one item, on F9, fails.
class FormWithAFailingShortcut : public Form {
public:
    void Create() {
        CreateForm("TFailingShortcutForm", "shortcut", WS_OVERLAPPEDWINDOW, 0,
                   Bounds{10, 10, 300, 200}, nullptr, nullptr, kProgramLook);
    }

protected:
    void CreateControls() override {
        // The returned reference serves as the parent of the failing item, so it has to stay valid
        // until the next Add.
        MenuItem& file = menu_.Add(nullptr, MenuItemDesign{"File(&F)", {}, -1, 0, false, ""});
        MenuItemDesign failing{"Fail", {}, -1, 0, false, ""};
        failing.shortcut = Shortcut{VK_F9, false, false, false, "F9"};
        menu_.Add(&file, failing).onClick = [] {
            throw Error(ErrorKind::RegistryError, "'Wallpaper' の設定に失敗しました");
        };
        menu_.Build(Handle(), nullptr);
        SetMainMenu(menu_);
    }

private:
    MainMenu menu_;
};

} // namespace

TEST(ApplicationErrorBox, ShowsTheMessageWithItsPeriodUnderTheTitleWithTheErrorIcon) {
    Application::Instance().SetTitle("Orvanel");
    DialogAnswerer answerer("Orvanel");
    Application::Instance().ShowException(Error(ErrorKind::JpegError, "JPEG エラー #53"));
    ASSERT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(answerer.Text(), "JPEG エラー #53.");
    EXPECT_TRUE(answerer.HadIcon());
}

TEST(FormDispatch, AnErrorInAHandlerIsShownAndTheWindowGoesOn) {
    Application::Instance().SetTitle("Orvanel");
    TestForm form;
    form.Create();
    ASSERT_NE(form.Handle(), nullptr);
    // SendMessageA to a window of the same thread runs its handler before returning, so the
    // answerer must already be waiting when the message goes out.
    DialogAnswerer answerer("Orvanel");
    ::SendMessageA(form.Handle(), kFailingMessage, 0, 0);
    ASSERT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(answerer.Text(), "'WallpaperStyle' の設定に失敗しました.");
    ::SendMessageA(form.Handle(), WM_APP + 2, 0, 0);
    EXPECT_TRUE(form.handledAfterError);
}

// Shortcut keys run from the modal loop too, through the same guard: the box, then the loop goes
// on until the form is closed.
TEST(FormDispatch, AnErrorFromAShortcutInTheModalLoopIsShownAndTheLoopGoesOn) {
    Application::Instance().SetTitle("Orvanel");
    FormWithAFailingShortcut form;
    form.Create();
    DialogAnswerer answerer("Orvanel");
    // ShowModal blocks this thread until the form closes, so a second thread has to supply the
    // input. It posts the key instead of sending it, because a sent message would bypass the queue
    // that the modal loop reads shortcuts from.
    std::thread typist([&] {
        WaitUntil([&] { return ::IsWindowVisible(form.Handle()) != FALSE; });
        ::PostMessageA(form.Handle(), WM_KEYDOWN, VK_F9, 1);
        // The close request waits until the error box has been answered, so the loop has to
        // survive the error to receive it.
        answerer.WaitAnswered();
        ::PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(form.ShowModal(), IDCANCEL);
    typist.join();
    // The typist ignored its own wait result, so the outcome is asserted here; after the join no
    // further waiting is needed.
    ASSERT_TRUE(answerer.WaitAnswered(0));
    EXPECT_EQ(answerer.Text(), "'Wallpaper' の設定に失敗しました.");
}

// Once a form is gone, the application neither routes keys to it nor owns its boxes by it.
TEST(FormDispatch, AFormsRegistrationsWithTheApplicationEndWithIt) {
    Application::Instance().SetTitle("Orvanel");
    // Kept outside the block so that the handle can still be tested once the form is destroyed.
    HWND window = nullptr;
    {
        TestForm form;
        form.Create();
        window = form.Handle();
        Application::Instance().SetMainForm(form);
    }
    EXPECT_FALSE(::IsWindow(window));
    TestForm other;
    other.Create();
    ::PostMessageA(other.Handle(), WM_KEYDOWN, VK_F9, 1);
    // Dispatches the posted F9 while the main form is already gone; a leftover registration would
    // be used here.
    EXPECT_TRUE(ProcessMessages());
    DialogAnswerer answerer("Orvanel");
    Application::Instance().ShowException(Error(ErrorKind::RegistryError, "after"));
    ASSERT_TRUE(answerer.WaitAnswered());
    // The other form is still open but was never made the main form, so the box has no owner.
    EXPECT_EQ(answerer.Owner(), nullptr);
}

TEST(Controls, CheckBoxRunsItsClickHandlerForClicksAndForChangesFromCode) {
    TestForm form;
    form.Create();
    // The first call changes the state and counts one click, the second changes nothing, and
    // BM_CLICK then clears the box and brings the count to 2.
    form.check.SetChecked(true);
    form.check.SetChecked(true);
    EXPECT_EQ(form.clicks, 1) << "setting the same state again is no change";
    ::SendMessageA(form.check.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(form.check.Checked());
    EXPECT_EQ(form.clicks, 2);
}

TEST(Controls, RadioGroupStartsWithNoItemSelected) {
    TestForm form;
    form.Create();
    EXPECT_EQ(form.radios.ItemIndex(), -1);
    form.radios.SetItemIndex(1);
    EXPECT_EQ(form.radios.ItemIndex(), 1);
    form.radios.SetItemIndex(-1);
    EXPECT_EQ(form.radios.ItemIndex(), -1);
    // The items are the group's own children, the first one starting the tab group.
    HWND first = ::GetWindow(form.radios.Handle(), GW_CHILD);
    ASSERT_NE(first, nullptr);
    const LONG style = ::GetWindowLongA(first, GWL_STYLE);
    // Button types are values in the low style bits, not separate flags, so they are masked out
    // and compared whole.
    EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
    EXPECT_NE(style & WS_GROUP, 0);
}

namespace {

// The messages a window let through from processes of lower integrity, by the per-window filter.
std::vector<UINT> allowedMessages;

BOOL WINAPI RecordAllowedMessage(HWND, UINT message, DWORD action, void*) {
    if (action == 1) allowedMessages.push_back(message);
    return TRUE;
}

const auto realGetProcAddress =
    SystemFunction<decltype(::GetProcAddress)>("kernel32.dll", "GetProcAddress");

FARPROC WINAPI FindRecordingFilter(HMODULE module, LPCSTR name) {
    if (HIWORD(name) != 0 && std::strcmp(name, "ChangeWindowMessageFilterEx") == 0) {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordAllowedMessage));
    }
    return realGetProcAddress(module, name);
}

} // namespace

// Any process on the desktop may send what the filter lets through to the elevated window: the
// drop's two messages, and not WM_COPYDATA, which the window has no use for.
TEST(DropTarget, LetsThroughTheDropsMessagesAlone) {
    HWND window = ::CreateWindowExA(0, "STATIC", "drop", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    allowedMessages.clear();
    {
        const test::ImportHook hook("kernel32.dll", "GetProcAddress",
                                    reinterpret_cast<void*>(&FindRecordingFilter));
        AcceptDroppedFiles(window);
    }
    ::DestroyWindow(window);
    EXPECT_EQ(allowedMessages, (std::vector<UINT>{WM_DROPFILES, 0x0049}));
}

// The window framework: errors end a handler in the application's error box, controls behave.
#include "platform/application.h"
#include "platform/button_controls.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "support/dialog_answerer.h"

#include <gtest/gtest.h>

using namespace orvanel;
using orvanel::test::DialogAnswerer;

namespace {

constexpr UINT kFailingMessage = WM_APP + 1;

class TestForm : public Form {
public:
    void Create() {
        CreateForm("TTestForm", "test", WS_OVERLAPPEDWINDOW, 0, Bounds{10, 10, 300, 200}, nullptr,
                   nullptr);
    }
    int clicks = 0;
    CheckBox check;
    RadioGroup radios;
    bool handledAfterError = false;

protected:
    void CreateControls() override {
        check.Create(*this, Handle(), "check", Bounds{8, 8, 100, 17});
        check.onClick = [this] { ++clicks; };
        radios.Create(*this, Handle(), "radios", Bounds{8, 40, 89, 113}, {"a", "b"});
    }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kFailingMessage) {
            throw Error("TestError", "'WallpaperStyle' の設定に失敗しました");
        }
        if (message == WM_APP + 2) handledAfterError = true;
        return DefaultHandling(message, wParam, lParam);
    }
};

} // namespace

TEST(ApplicationErrorBox, ShowsTheMessageWithItsPeriodUnderTheTitleWithTheErrorIcon) {
    Application::Instance().SetTitle("Orvanel");
    DialogAnswerer answerer("Orvanel");
    Application::Instance().ShowException(Error("JpegError", "JPEG エラー #53"));
    ASSERT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(answerer.Text(), "JPEG エラー #53.");
    EXPECT_TRUE(answerer.HadIcon());
}

TEST(FormDispatch, AnErrorInAHandlerIsShownAndTheWindowGoesOn) {
    Application::Instance().SetTitle("Orvanel");
    TestForm form;
    form.Create();
    ASSERT_NE(form.Handle(), nullptr);
    DialogAnswerer answerer("Orvanel");
    ::SendMessageA(form.Handle(), kFailingMessage, 0, 0);
    ASSERT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(answerer.Text(), "'WallpaperStyle' の設定に失敗しました.");
    ::SendMessageA(form.Handle(), WM_APP + 2, 0, 0);
    EXPECT_TRUE(form.handledAfterError);
}

// Once a form is gone, the application neither routes keys to it nor owns its boxes by it.
TEST(FormDispatch, AFormsRegistrationsWithTheApplicationEndWithIt) {
    Application::Instance().SetTitle("Orvanel");
    HWND window = nullptr;
    {
        TestForm form;
        form.Create();
        window = form.Handle();
        Application::Instance().SetMainForm(form);
        ASSERT_EQ(Application::Instance().MainForm(), &form);
    }
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(Application::Instance().MainForm(), nullptr);
    TestForm other;
    other.Create();
    ::PostMessageA(other.Handle(), WM_KEYDOWN, VK_F9, 1);
    EXPECT_TRUE(Application::Instance().ProcessMessages());
    DialogAnswerer answerer("Orvanel");
    Application::Instance().ShowException(Error("TestError", "after"));
    ASSERT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(answerer.Owner(), nullptr);
}

TEST(Controls, CheckBoxRunsItsClickHandlerForClicksAndForChangesFromCode) {
    TestForm form;
    form.Create();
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
    EXPECT_EQ(::GetParent(form.radios.ItemHandle(0)), form.radios.Handle());
}

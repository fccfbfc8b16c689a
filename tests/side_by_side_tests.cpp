// Two jobs side by side: both run, at once and on two threads, and a failure of either comes
// back to the caller once both are done.
#include "logon_screen/side_by_side.h"

#include "platform/handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <stdexcept>

using namespace orvanel;

namespace {

TEST(SideBySide, RunsTheSecondJobOnAnotherThreadWhileTheFirstRuns) {
    const CloseHandleOnExit secondStarted(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(secondStarted);
    DWORD firstThread = 0;
    DWORD secondThread = 0;
    bool secondSeenByFirst = false;
    RunSideBySide(
        [&] {
            firstThread = ::GetCurrentThreadId();
            // In turn, the second job would start only after this one had given up waiting.
            secondSeenByFirst = ::WaitForSingleObject(secondStarted.Get(), 10000) == WAIT_OBJECT_0;
        },
        [&] {
            secondThread = ::GetCurrentThreadId();
            ::SetEvent(secondStarted.Get());
        });
    EXPECT_TRUE(secondSeenByFirst);
    EXPECT_EQ(firstThread, ::GetCurrentThreadId());
    EXPECT_NE(secondThread, 0u);
    EXPECT_NE(secondThread, firstThread);
}

TEST(SideBySide, RaisesAFailureOfEitherJobOnceBothAreDone) {
    struct Case {
        const char* name;
        bool firstFails;
        bool secondFails;
        const char* raised;
    };
    const Case cases[] = {
        {"the first fails", true, false, "first"},
        {"the second fails", false, true, "second"},
        {"both fail", true, true, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> firstDone{false};
        std::atomic<bool> secondDone{false};
        try {
            RunSideBySide(
                [&] {
                    ::Sleep(50);
                    firstDone = true;
                    if (c.firstFails) throw std::runtime_error("first");
                },
                [&] {
                    ::Sleep(100);
                    secondDone = true;
                    if (c.secondFails) throw std::runtime_error("second");
                });
            ADD_FAILURE() << "nothing was raised";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.raised);
        }
        EXPECT_TRUE(firstDone);
        EXPECT_TRUE(secondDone);
    }
}

} // namespace

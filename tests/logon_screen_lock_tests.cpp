// One run at a time: a run waits for the one that holds the logon state's lock, gives up after
// 30 seconds having changed nothing, and applies and removals started at once all succeed, the
// last one's picture whole and the administrator's originals kept.
#include "logon_screen_fixture.h"
#include "support/marked_picture.h"

#include "platform/machine_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

using namespace orvanel;
using namespace orvanel::test;

namespace {

std::string Logon(const std::string& name) {
    return StringValue(HKEY_USERS, kLogonDesktopKey, name);
}

// What the logon screens show: the OEM background folder and Orvanel's own picture.
std::pair<MachineState, std::optional<std::vector<unsigned char>>> PicturesShown() {
    return {CurrentState(),
            Exists(OwnPicture()) ? std::optional(ReadBytes(OwnPicture())) : std::nullopt};
}

using LogonScreenLock = LogonScreen;

TEST_F(LogonScreenLock, ARunWaitsForTheRunHoldingTheLockThenMakesItsChange) {
    const std::string bitmap = folder.File("waiting.bmp");
    WriteBytes(bitmap, BmpFileOf(MarkedPicture(40)));
    std::optional<MachineLock> held(LockLogonState());
    std::pair<std::string, DWORD> result{"", 99};
    std::thread run([&] { result = RunFailing(bitmap); });
    ::Sleep(2000);
    EXPECT_NE(Logon("Wallpaper"), bitmap) << "it changed the logon state while another held it";
    held.reset();
    run.join();
    EXPECT_EQ(result.second, 0u) << result.first;
    EXPECT_EQ(Logon("Wallpaper"), bitmap);
}

// Holding the lock for 30 seconds would stop every other run in the prefix: the suite does it only
// in a prefix of its own (scripts/logon-screen-versions.sh).
TEST_F(LogonScreenLock, ARunThatCannotHaveTheLockIn30SecondsFailsHavingChangedNothing) {
    if (!std::getenv("ORVANEL_EXPECTED_WINDOWS")) GTEST_SKIP() << "needs a prefix of its own";
    PrepareEarlierState(kind);
    const std::string bitmap = folder.File("refused.bmp");
    WriteBytes(bitmap, BmpFileOf(MarkedPicture(40)));
    Run(bitmap);
    const MachineState before = CurrentState();
    const std::string wallpaper = Logon("Wallpaper");
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    for (const std::string& argument : {photo, std::string("/N")}) {
        SCOPED_TRACE(argument);
        const MachineLock held = LockLogonState();
        const DWORD start = ::GetTickCount();
        const auto [text, exitCode] = RunFailing(argument);
        EXPECT_EQ(exitCode, 1u);
        EXPECT_GE(::GetTickCount() - start, 29000u);
        EXPECT_NE(text.find("ほかの Orvanel がログオン画面を変更しているため、30 秒待っても変更を"
                            "始められません"),
                  std::string::npos)
            << text;
        EXPECT_TRUE(CurrentState() == before);
        EXPECT_EQ(Logon("Wallpaper"), wallpaper);
    }
}

TEST_F(LogonScreenLock, ApplicationsStartedAtOnceAllSucceedAndTheLastOneIsWhole) {
    PrepareEarlierState(kind);
    const MachineState before = CurrentState();
    std::vector<std::string> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(folder.File("at-once" + std::to_string(i) + ".bmp"));
        WriteBytes(pictures.back(), BmpFileOf(MarkedPicture(30 + 10 * i)));
    }
    for (int i = 0; i < 2; ++i) {
        pictures.push_back(folder.File("at-once" + std::to_string(i) + ".jpg"));
        std::filesystem::copy_file(TestImage("testorig.jpg"), pictures.back());
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::pair<std::string, DWORD>> results(pictures.size());
        std::vector<std::thread> runs;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            runs.emplace_back([&, i] { results[i] = RunFailing(pictures[i]); });
        for (std::thread& run : runs)
            run.join();
        for (const auto& [text, exitCode] : results)
            EXPECT_EQ(exitCode, 0u) << text;
        // The picture shown is wholly the last run's: that run alone shows the same.
        const std::string winner = Logon("Wallpaper");
        if (winner.size() > 4 && winner.compare(winner.size() - 4, 4, ".bmp") == 0 &&
            winner.find("at-once") != std::string::npos) {
            const auto shown = PicturesShown();
            Run(winner);
            EXPECT_TRUE(PicturesShown() == shown) << winner;
        }
    }
    Run("/N");
    EXPECT_TRUE(CurrentState() == before) << "the originals kept aside were the administrator's";
}

TEST_F(LogonScreenLock, AnApplyBesideARemovalBothSucceedAndTheAdministratorsOriginalsStay) {
    PrepareEarlierState(kind);
    PrepareOrvanelLikeState();
    const MachineState before = CurrentState();
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    const std::string bitmap = folder.File("beside.bmp");
    WriteBytes(bitmap, BmpFileOf(MarkedPicture(40)));
    // The removal starts a little later each round, so that it meets the apply at each step.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        std::pair<std::string, DWORD> applied, removed;
        std::thread apply([&] { applied = RunFailing(round % 2 ? photo : bitmap); });
        ::Sleep(static_cast<DWORD>(round / 2 * 60));
        std::thread removal([&] { removed = RunFailing("/N"); });
        apply.join();
        removal.join();
        EXPECT_EQ(applied.second, 0u) << applied.first;
        EXPECT_EQ(removed.second, 0u) << removed.first;
        Run("/N");
        EXPECT_TRUE(CurrentState() == before);
    }
}

} // namespace

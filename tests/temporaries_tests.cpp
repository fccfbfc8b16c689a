// Orvanel's temporary files never pile up: what a run that was ended left behind (the converted
// bitmap's, the settings file's at the close, the logon pictures') is deleted by the next run,
// never a file of another name, a link, or a temporary file that a running writer still holds.
#include "logon_screen_fixture.h"
#include "platform/ansi_path.h"
#include "platform/handles.h"
#include "platform/replacing_file.h"
#include "platform/stale_temporaries.h"
#include "settings/settings_replacement.h"
#include "support/host_commands.h"
#include "support/jpeg_making.h"
#include "support/live_program.h"
#include "support/processes.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The exit code of a process ended by the test, unlike any the program gives.
constexpr UINT kKilled = 77;

// The content given to the planted files, compared again later to show that a surviving file or a
// link's target was not changed.
const std::vector<unsigned char> kBytes = {'k', 'e', 'p', 't'};

// Three letters and sixteen lowercase hexadecimal digits make the 19 characters. The digit search
// starts at index 3 because the letters of the prefix are not hexadecimal digits.
bool IsReplacementName(const std::string& name) {
    return name.size() == 19 && name.rfind("orv", 0) == 0 &&
           name.find_first_not_of("0123456789abcdef", 3) == std::string::npos;
}

// The 20 characters after the prefix are sixteen for the digits and four for ".tmp", so a full
// name has 12 + 20 = 32. The sixteen in the middle are not examined.
bool IsSettingsCopyName(const std::string& name) {
    const std::string prefix = "Orvanel.INI.";
    return name.size() == prefix.size() + 20 && name.rfind(prefix, 0) == 0 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// The names in folder that pass test.
std::vector<std::string> NamesIn(const std::string& folder, bool (*test)(const std::string&)) {
    std::vector<std::string> names;
    // A folder that does not exist counts as empty, so callers can ask about folders a run has yet
    // to make.
    if (!std::filesystem::exists(folder)) return names;
    for (const std::string& name : FilesIn(folder)) {
        if (test(name)) names.push_back(name);
    }
    return names;
}

// A file opened as each of Orvanel's writers holds its temporary file while it writes it.
enum class Writer { Replacement, SettingsCopy };

// CREATE_NEW refuses a name that is already there, which gives an invalid handle; the caller has
// to check it. The file counts as held only while the returned handle lives.
CloseHandleOnExit HeldAsBy(Writer writer, const std::string& path) {
    switch (writer) {
    case Writer::Replacement:
        // Sharing nothing makes any other attempt to open or delete the file fail with a sharing
        // violation.
        return CloseHandleOnExit(::CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                               CREATE_NEW, 0, nullptr));
    case Writer::SettingsCopy:
        // This handle shares deletion too, so an ordinary DeleteFile would succeed beside it. The
        // file survives only if the cleanup notices the open handle before it deletes.
        return CloseHandleOnExit(::CreateFileA(
            path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, CREATE_NEW, 0, nullptr));
    }
    return CloseHandleOnExit();
}

// ---- What a cleanup deletes ------------------------------------------------------------------

TEST(StaleTemporaries, AreDeletedWhileOtherNamesLinksFoldersAndHeldFilesStay) {
    // Declared first so that it is destroyed last, after the handles and links below have let go
    // of what is in the folder.
    ScratchFolder scratch;
    const std::string folder = scratch.File("app");
    const std::string outside = scratch.File("outside.bin");
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    WriteBytes(outside, kBytes);
    // Both patterns are present. The last name differs from "Orvanel.INI" in case only, so the
    // settings file's name has to be matched as Windows matches file names.
    const std::vector<std::string> stale = {"orv0123456789abcdef", "orvffffffffffffffff",
                                            "Orvanel.INI.0123456789abcdef.tmp",
                                            "ORVANEL.ini.fedcba9876543210.tmp"};
    // Near misses of the two patterns: one digit too few or too many, capital digits, something
    // added before or after, or the copy pattern around another file's name. "Orvanel.bmp" with a
    // copy's ending stays because the cleanup below is asked about Orvanel.INI only.
    const std::vector<std::string> foreign = {"orv0123456789abcde",
                                              "orv0123456789abcdef0",
                                              "orvFEDCBA9876543210",
                                              "orv0123456789abcdef.tmp",
                                              "xorv0123456789abcdef",
                                              "Orvanel.INI",
                                              "Other.INI.0123456789abcdef.tmp",
                                              "Orvanel.INI.0123456789abcdef.tmpx",
                                              "Orvanel.INI.0123456789abcde.tmp",
                                              "Orvanel.bmp.0123456789abcdef.tmp"};
    for (const std::string& name : stale)
        WriteBytes(folder + "\\" + name, kBytes);
    for (const std::string& name : foreign)
        WriteBytes(folder + "\\" + name, kBytes);
    // The links and the folder below carry names that match a pattern exactly, so only what they
    // are, not what they are called, can keep them from being deleted.
    const HostLink symbolic(folder + "\\orvaaaaaaaaaaaaaaaa", outside);
    const HostLink hard(folder + "\\orvbbbbbbbbbbbbbbbb", outside, LinkKind::Hard);
    const HostLink copyLink(folder + "\\Orvanel.INI.aaaaaaaaaaaaaaaa.tmp", outside);
    ASSERT_TRUE(::CreateDirectoryA((folder + "\\orvcccccccccccccccc").c_str(), nullptr));
    // These handles have to stay open past both cleanups; as named locals they last until the test
    // ends.
    const CloseHandleOnExit written =
        HeldAsBy(Writer::Replacement, folder + "\\orvdddddddddddddddd");
    const CloseHandleOnExit copied =
        HeldAsBy(Writer::SettingsCopy, folder + "\\Orvanel.INI.eeeeeeeeeeeeeeee.tmp");
    // Without both handles open the held files would prove nothing, so the test stops here.
    ASSERT_TRUE(written && copied);

    RemoveStaleReplacements(folder);
    RemoveStaleCopiesOf(ToWide(folder + "\\Orvanel.INI"));

    // What must remain is every foreign name and the six linked, held or folder entries; the four
    // stale names are absent. FilesIn returns sorted names, hence the sort before comparing.
    std::vector<std::string> expected = foreign;
    for (const char* kept : {"orvaaaaaaaaaaaaaaaa", "orvbbbbbbbbbbbbbbbb", "orvcccccccccccccccc",
                             "orvdddddddddddddddd", "Orvanel.INI.aaaaaaaaaaaaaaaa.tmp",
                             "Orvanel.INI.eeeeeeeeeeeeeeee.tmp"}) {
        expected.push_back(kept);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(folder), expected);
    EXPECT_EQ(ReadBytes(outside), kBytes) << "a link's target is never touched";
    // Reading through the symbolic link shows that it still leads to its target.
    EXPECT_EQ(ReadBytes(folder + "\\orvaaaaaaaaaaaaaaaa"), kBytes);
}

TEST(StaleTemporaries, InAFolderThatIsNotThereAreNothingToDo) {
    ScratchFolder scratch;
    EXPECT_NO_THROW(RemoveStaleReplacements(scratch.File("missing")));
    EXPECT_NO_THROW(RemoveStaleCopiesOf(ToWide(scratch.File("missing\\Orvanel.INI"))));
    // A path that names a file instead of a folder must be tolerated just like a missing one.
    WriteBytes(scratch.File("file"), kBytes);
    EXPECT_NO_THROW(RemoveStaleReplacements(scratch.File("file")));
}

// ---- Another run's cleanup beside a live writer ---------------------------------------------

// Orvanel.exe copied into a scratch folder, where its converted bitmap and settings file go.
class ProgramCopy {
public:
    // The members below are already initialised here, so the folder's path is known but the folder
    // itself is not there yet. A failed copy throws, which keeps a test from running against an
    // empty folder.
    ProgramCopy() {
        if (!::CreateDirectoryA(folder_.c_str(), nullptr) ||
            !::CopyFileA(WindowsPath(ORVANEL_EXE).c_str(), exe_.c_str(), FALSE)) {
            throw std::runtime_error("cannot copy Orvanel.exe");
        }
    }
    const std::string& Folder() const { return folder_; }
    std::string File(const std::string& name) const { return folder_ + "\\" + name; }
    // Only the program's path is quoted. The argument is appended as given, so a caller passing a
    // path with spaces adds its own quotes.
    std::string Command(const std::string& argument) const {
        return "\"" + exe_ + "\" " + argument;
    }

private:
    // The order of these three members matters: each initialiser uses the member before it, and
    // C++ initialises them in the order of declaration.
    ScratchFolder scratch_;
    const std::string folder_ = scratch_.File("app");
    const std::string exe_ = folder_ + "\\Orvanel.exe";
};

// GoogleTest builds a new fixture for each test, so each one starts with a folder holding nothing
// but the program.
class TemporaryFiles : public LogonScreen {
protected:
    ProgramCopy copy;
};

TEST_F(TemporaryFiles, ThatAWriterHoldsSurviveAnotherRunsCleanup) {
    // Both writers are opened in this process and stay open across the other run. The counts below
    // confirm that each has its temporary file on disk before that run starts.
    SettingsReplacement settings(ToWide(copy.File("Orvanel.INI")));
    ReplacingFile bitmap(copy.File("Orvanel.bmp"), FreeSpaceRule::AnyFree);
    bitmap.Begin(static_cast<std::uint32_t>(kBytes.size()));
    ASSERT_EQ(NamesIn(copy.Folder(), IsSettingsCopyName).size(), 1u);
    ASSERT_EQ(NamesIn(copy.Folder(), IsReplacementName).size(), 1u);

    // The other run, whose cleanup meets the two held files.
    ASSERT_EQ(RunProgram(copy.Command("/N")), 0u);

    // The profile functions may cache what they write. The call with three null arguments after
    // this one flushes that cache, so the text is in the temporary file before Commit puts it in
    // place.
    ASSERT_TRUE(
        ::WritePrivateProfileStringW(L"Form", L"Left", L"12", settings.TemporaryPath().c_str()));
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, settings.TemporaryPath().c_str());
    settings.Commit();
    bitmap.WriteAt(0, kBytes.data(), kBytes.size());
    bitmap.Commit();
    EXPECT_EQ(ReadBytes(copy.File("Orvanel.bmp")), kBytes);
    const std::vector<unsigned char> ini = ReadBytes(copy.File("Orvanel.INI"));
    EXPECT_NE(std::string(ini.begin(), ini.end()).find("Left=12"), std::string::npos);
    // The exact listing shows both that the commits reached their final names and that no
    // temporary file stayed beside them.
    EXPECT_EQ(FilesIn(copy.Folder()),
              (std::vector<std::string>{"Orvanel.INI", "Orvanel.bmp", "Orvanel.exe"}));
}

// ---- Runs ended while they wrote, and the run after them -------------------------------------

// The names that test accepts in each of folders.
std::vector<std::string> NamesInAll(const std::vector<std::string>& folders,
                                    bool (*test)(const std::string&)) {
    std::vector<std::string> names;
    for (const std::string& folder : folders) {
        for (const std::string& name : NamesIn(folder, test))
            names.push_back(folder + "\\" + name);
    }
    return names;
}

// Starts command, waits until a name that test accepts and that was not there before appears in
// one of folders, and ends the process there; whether it was ended (and not over before).
bool KillWhenOneAppears(const std::string& command, const std::vector<std::string>& folders,
                        bool (*test)(const std::string&), HWND (*before)(LiveProgram&) = nullptr) {
    // Names left by an earlier run are remembered so that they cannot set off the kill before this
    // run has written anything of its own.
    const std::vector<std::string> earlier = NamesInAll(folders, test);
    LiveProgram program(command);
    if (before && !before(program)) throw std::runtime_error("the program did not get ready");
    const DWORD start = ::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 it
    // gives 512 milliseconds.
    while (::GetTickCount() - start < 20000) {
        for (const std::string& folder : folders) {
            WIN32_FIND_DATAA found;
            // The folder is searched directly, without a pause between rounds, and the process is
            // ended at the first new name: a temporary file may exist only briefly, and collecting
            // a complete list first would lose time.
            const FindCloseOnExit search(::FindFirstFileA((folder + "\\*").c_str(), &found));
            // A folder that is not there yet may appear during the run, so it is passed over and
            // tried again in the next round.
            if (!search) continue;
            do {
                if (test(found.cFileName) &&
                    std::find(earlier.begin(), earlier.end(), folder + "\\" + found.cFileName) ==
                        earlier.end()) {
                    ::TerminateProcess(program.Process(), kKilled);
                    ::WaitForSingleObject(program.Process(), 20000);
                    // A process that finished by itself just before the kill keeps its own exit
                    // code. Only kKilled proves that it was stopped while it was still running.
                    DWORD exitCode = 0;
                    ::GetExitCodeProcess(program.Process(), &exitCode);
                    return exitCode == kKilled;
                }
            } while (::FindNextFileA(search.Get(), &found));
        }
        // Checked after a whole round, so a program that ends without a new name being seen gives
        // false at once instead of using up the 20 seconds.
        if (!program.Running()) return false;
    }
    return false;
}

// 6000 x 6000 pixels in a few kilobytes: a bitmap of 144 MB, written for a while after its
// temporary file appears.
std::vector<unsigned char> LargeFrameJpeg() {
    return WithFrameSize(GradientJpeg(64, 64), 6000, 6000);
}

TEST_F(TemporaryFiles, OfTheBitmapFromEndedRunsAreDeletedByTheNextRun) {
    const std::string picture = folder.File("large.jpg");
    WriteBytes(picture, LargeFrameJpeg());
    // Each run deletes what the run before it left: only the last one's file is there.
    for (int kill = 1; kill <= 3; ++kill) {
        ASSERT_TRUE(KillWhenOneAppears(copy.Command("\"" + picture + "\""), {copy.Folder()},
                                       IsReplacementName))
            << "kill " << kill;
        // Exactly one file after the second and third kills means that the run just ended had
        // already removed its predecessor's file before it was stopped.
        EXPECT_EQ(NamesIn(copy.Folder(), IsReplacementName).size(), 1u) << "after kill " << kill;
    }

    ASSERT_EQ(RunProgram(copy.Command("/N")), 0u);
    EXPECT_EQ(FilesIn(copy.Folder()), std::vector<std::string>{"Orvanel.exe"});
}

// The close is posted, not sent, so this returns while the window is still closing and the caller
// can begin looking for the settings copy. Sending would return only after the close had been
// handled, when the copy may be gone. Null makes KillWhenOneAppears throw.
HWND MainWindowClosing(LiveProgram& program) {
    const HWND window = program.WaitForWindow("TForm1", "Orvanel");
    if (window) ::PostMessageA(window, WM_CLOSE, 0, 0);
    return window;
}

// The next run: a command-line removal, or the window opened and closed again.
enum class NextRun { Removal, Window };

class SettingsCopyOfAnEndedClose : public TemporaryFiles,
                                   public testing::WithParamInterface<NextRun> {};

TEST_P(SettingsCopyOfAnEndedClose, IsDeletedByTheNextRun) {
    bool killed = false;
    // The program may finish its close before the kill lands, so up to ten closes are tried; the
    // first one that is stopped in time ends the loop.
    for (int attempt = 1; attempt <= 10 && !killed; ++attempt) {
        killed = KillWhenOneAppears(copy.Command(""), {copy.Folder()}, IsSettingsCopyName,
                                    MainWindowClosing);
    }
    ASSERT_TRUE(killed) << "no close was ended while it wrote";
    ASSERT_EQ(NamesIn(copy.Folder(), IsSettingsCopyName).size(), 1u);

    switch (GetParam()) {
    case NextRun::Removal: ASSERT_EQ(RunProgram(copy.Command("/N")), 0u); break;
    // Closing the window ends a complete run, after which neither the old copy nor one of this
    // run's own may remain.
    case NextRun::Window: {
        LiveProgram program(copy.Command(""));
        const HWND window = program.WaitForWindow("TForm1", "Orvanel");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(program.CloseAndWait(window), 0u);
        break;
    }
    }
    EXPECT_EQ(NamesIn(copy.Folder(), IsSettingsCopyName), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(NextRuns, SettingsCopyOfAnEndedClose,
                         testing::Values(NextRun::Removal, NextRun::Window), [](const auto& test) {
                             return std::string(test.param == NextRun::Removal ? "Removal"
                                                                               : "Window");
                         });

TEST_F(TemporaryFiles, OfTheLogonPicturesFromEndedRunsAreDeletedByTheNextRun) {
    if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "no logon picture on this Windows";
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    SetClassicLayout(kStretched);
    const std::vector<std::string> places = {OwnFolder(), OemFolder()};
    // Counts anew at each call, over both folders together.
    const auto leftOver = [&] { return NamesInAll(places, IsReplacementName).size(); };
    // A kill lands a moment after the file appears, sometimes after it was moved into place; each
    // run deletes what the one before it left.
    int kills = 0;
    int leaving = 0;
    // Stops after three kills that left a file or after 40 attempts. Attempts in which the program
    // finished first are not counted as kills.
    for (int attempt = 1; attempt <= 40 && leaving < 3; ++attempt) {
        if (!KillWhenOneAppears(copy.Command("\"" + photo + "\""), places, IsReplacementName))
            continue;
        ++kills;
        if (leftOver() != 0) ++leaving;
        // Two files at once would mean that a run had not deleted what the one before it left, or
        // had left two itself.
        EXPECT_LE(leftOver(), 1u) << "after kill " << kills;
    }
    std::printf("%d of %d kills left a temporary file\n", leaving, kills);
    // Whether a kill leaves a file depends on timing, so a single one is enough; with none, the
    // check after the next run would prove nothing.
    ASSERT_GE(leaving, 1) << "no kill landed while a logon picture was written";

    RunProgram(copy.Command("/N"));
    EXPECT_EQ(leftOver(), 0u);
}

} // namespace

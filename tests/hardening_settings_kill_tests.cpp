// Orvanel.exe ended at each change its folder sees while the close writes the settings file: the
// file is each time the earlier one byte for byte or the complete new one, never empty or mixed;
// and a command-line run leaves the file alone.
#include "platform/ansi_path.h"
#include "platform/handles.h"
#include "support/change_watch.h"
#include "support/live_program.h"
#include "support/processes.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Every key in a form the program writes otherwise: bounds on no monitor (the window opens as
// designed), hexadecimal numbers, a folder with a trailing backslash. An unknown key and an
// unknown section, which the new file keeps.
const std::string kEarlier = "[Form]\r\nLeft=-30000\r\nTop=-30000\r\nWidth=0x194\r\n"
                             "Height=$104\r\nMaximized=1\r\n[Other]\r\nName=kept\r\n"
                             "[File]\r\nOpenPictureDialog1.InitialDir=C:\\Earlier\\\r\n"
                             "[Option]\r\nStatusBar=$0\r\n";

std::string Text(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A copy of Orvanel.exe in a scratch folder with the earlier settings file beside it.
class ProgramCopy {
public:
    ProgramCopy() {
        if (!::CopyFileA(WindowsPath(ORVANEL_EXE).c_str(), exe_.c_str(), FALSE))
            throw std::runtime_error("cannot copy Orvanel.exe");
        WriteBytes(settings_, std::vector<unsigned char>(kEarlier.begin(), kEarlier.end()));
    }

    const std::string& Folder() const { return folder_.Path(); }
    const std::string& Exe() const { return exe_; }
    std::string SettingsText() const { return Text(ReadBytes(settings_)); }

private:
    ScratchFolder folder_;
    const std::string exe_ = folder_.File("Orvanel.exe");
    const std::string settings_ = folder_.File("Orvanel.INI");
};

struct CloseRun {
    bool killed;
    std::string settings;
    std::vector<std::string> files;
};

// Starts the program, closes its window and ends the process once the folder has seen changes
// changes; 0: never, the close runs to its end.
CloseRun CloseAndKillAfter(int changes) {
    ProgramCopy copy;
    LiveProgram program("\"" + copy.Exe() + "\"");
    HWND window = program.WaitForWindow("TForm1", "Orvanel");
    if (!window) throw std::runtime_error("no main window");
    FolderChanges folderChanges(copy.Folder());
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    const bool killed = changes > 0 && EndAfterChanges(program.Process(), folderChanges, changes);
    ::WaitForSingleObject(program.Process(), 20000);
    return CloseRun{killed, copy.SettingsText(), FilesIn(copy.Folder())};
}

} // namespace

TEST(SettingsFileAtTheClose, IsTheEarlierOrTheCompleteNewFileWhereverTheProcessIsEnded) {
    const CloseRun complete = CloseAndKillAfter(0);
    ASSERT_FALSE(complete.killed);
    const std::string& later = complete.settings;
    for (const char* line :
         {"Left=290", "Top=107", "Width=404", "Height=260", "Maximized=1", "[Other]", "Name=kept",
          "OpenPictureDialog1.InitialDir=C:\\Earlier\r\n", "StatusBar=0\r\n"}) {
        EXPECT_NE(later.find(line), std::string::npos) << line << " in:\n" << later;
    }
    EXPECT_EQ(complete.files, (std::vector<std::string>{"Orvanel.INI", "Orvanel.exe"}));

    // The process ended after the 1st, 2nd, ... change, until a close ends before it is ended;
    // the end comes a moment after the change it follows, so each round lands elsewhere.
    std::map<std::string, int> found;
    int kills = 0;
    for (int round = 1; round <= 3; ++round) {
        for (int changes = 1; changes <= 80; ++changes) {
            const CloseRun run = CloseAndKillAfter(changes);
            if (!run.killed) {
                EXPECT_EQ(run.settings, later) << "a close not ended after " << changes;
                EXPECT_EQ(run.files, complete.files);
                break;
            }
            ++kills;
            const char* state = run.settings == kEarlier ? "the earlier file"
                                : run.settings == later  ? "the new file"
                                : run.settings.empty()   ? "an empty file"
                                                         : "a mixed file";
            ++found[state];
            EXPECT_TRUE(run.settings == kEarlier || run.settings == later)
                << "round " << round << ", ended after " << changes << " changes: " << state
                << ":\n"
                << run.settings;
        }
    }
    for (const auto& [state, count] : found)
        std::printf("%s: %d of %d kills\n", state.c_str(), count, kills);
    // Ends that came before the close wrote anything and after it was done prove little alone.
    EXPECT_GE(kills, 3);
}

TEST(SettingsFileAtACommandLineRun, IsLeftAlone) {
    const RegistrySnapshot logonKey{HKEY_USERS, kLogonDesktopKey};
    ProgramCopy copy;
    EXPECT_EQ(RunProgram("\"" + copy.Exe() + "\" /N"), 0u);
    EXPECT_EQ(copy.SettingsText(), kEarlier);
    EXPECT_EQ(FilesIn(copy.Folder()), (std::vector<std::string>{"Orvanel.INI", "Orvanel.exe"}));
}

// Orvanel.exe ended at the changes of each folder it writes and before each change of the
// registry, during an apply and during a removal, on the logon screens of Windows 7 and 10, and
// the runs after it: with an administrator's own logon values and pictures of every kind in
// place, the removal that follows gives back exactly what the administrator had, and nothing of
// Orvanel's stays.
#include "logon_screen_fixture.h"
#include "support/call_stop.h"
#include "support/change_watch.h"
#include "support/dialog_answerer.h"
#include "support/live_program.h"
#include "support/marked_picture.h"

#include "platform/system_folders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The places whose changes time the kills: the folders' by a watch from the test, which sees
// each change a moment after it is made, the registry's (the records, the journal and the
// settings) by each change the program begins, as it begins it.
enum class Place { OwnFolder, BackgroundsFolder, ExecutableFolder, Registry };
// The run that is ended part-way: an apply on the administrator's state, an apply over an earlier
// complete one, or a removal of a complete apply.
enum class KilledRun { FirstApply, LaterApply, Removal };

struct KillCase {
    const char* windows;
    Place place;
    KilledRun run;
};

const char* NameOf(Place place) {
    switch (place) {
    case Place::OwnFolder: return "OwnFolder";
    case Place::BackgroundsFolder: return "BackgroundsFolder";
    case Place::ExecutableFolder: return "ExecutableFolder";
    case Place::Registry: return "Registry";
    }
    return "";
}

const char* NameOf(KilledRun run) {
    switch (run) {
    case KilledRun::FirstApply: return "FirstApply";
    case KilledRun::LaterApply: return "LaterApply";
    case KilledRun::Removal: return "Removal";
    }
    return "";
}

// How CTest's list shows a case.
void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.windows << ", " << NameOf(c.place) << ", " << NameOf(c.run);
}

// The calls every change of the registry begins with.
const std::vector<const char*> kRegistryChanges = {"NtSetValueKey", "NtDeleteValueKey",
                                                   "NtCreateKey", "NtDeleteKey"};

// Orvanel's own key, where its records and journals are.
constexpr char kOwnKey[] = "SOFTWARE\\Orvanel";

// The administrator's classic logon values: a logon picture of their own, stretched by a style
// Orvanel never writes.
const Values kClassicValues = {{"Wallpaper", Text("C:\\windows\\corp-logon.bmp")},
                               {"WallpaperStyle", Text("10")},
                               {"TileWallpaper", Text("0")}};

// An administrator's own logon values and pictures of every kind: the Windows 7 default and
// resolution pictures with OEMBackground 1, the lock-screen policy of 8 and 8.1 with
// NoChangingLockScreen, the personalization values of 10 (some holding exactly what Orvanel
// writes, some another text or type) and the classic values.
void PrepareAdministratorsState() {
    PrepareOrvanelLikeState();
    PrepareEarlierState(LogonScreenKind::LockScreenPolicy);
    SetValue(kCspKey, "LockScreenImagePath", Text("C:\\old.jpg", REG_EXPAND_SZ));
    for (const char* name :
         {"Wallpaper", "WallpaperStyle", "TileWallpaper", "WallpaperOriginX", "WallpaperOriginY"}) {
        DeleteRawValue(HKEY_USERS, kLogonDesktopKey, name);
    }
    for (const auto& [name, value] : kClassicValues) {
        SetRawValue(HKEY_USERS, kLogonDesktopKey, name, value.type, value.data.data(),
                    static_cast<DWORD>(value.data.size()));
    }
}

// The names of a key's subkeys; none when there is no such key.
std::vector<std::string> SubkeysOf(const std::string& key) {
    std::vector<std::string> names;
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) !=
        ERROR_SUCCESS) {
        return names;
    }
    const RegCloseKeyOnExit owned(opened);
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        if (::RegEnumKeyExA(opened, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, size);
    }
    return names;
}

// Every key at and below key with its values, by path.
void AddTree(const std::string& key, std::map<std::string, Values>& tree) {
    const std::optional<Values> values = ValuesOf(key);
    if (!values) return;
    tree[key] = *values;
    for (const std::string& subkey : SubkeysOf(key))
        AddTree(key + "\\" + subkey, tree);
}

using Files = std::map<std::string, std::vector<unsigned char>>;

// The files in folder by name; none when there is no such folder, and the folder itself as ""
// when it is empty.
Files FilesOf(const std::string& folder) {
    Files files;
    if (!Exists(folder)) return files;
    files[""];
    for (const std::string& name : FilesIn(folder))
        files[name] = ReadBytes(folder + "\\" + name);
    if (files.size() > 1) files.erase("");
    return files;
}

std::string NamesOf(const Files& files) {
    std::string names;
    for (const auto& [name, bytes] : files)
        names +=
            " " + (name.empty() ? "(the folder)" : name) + "(" + std::to_string(bytes.size()) + ")";
    return names;
}

// What the machine holds of the logon state after a run: the newer logon screens' settings and
// pictures, the classic values, Orvanel's keys (the records kept until the uninstall and any
// journal), and the files of Orvanel's folder and beside the executable.
struct Outcome {
    MachineState machine;
    std::optional<Values> classic;
    std::map<std::string, Values> ownKeys;
    Files ownFolder;
    Files besideTheProgram;

    bool operator==(const Outcome& other) const {
        return machine == other.machine && classic == other.classic && ownKeys == other.ownKeys &&
               ownFolder == other.ownFolder && besideTheProgram == other.besideTheProgram;
    }
    // What the logon screens show and what they read from: no record or journal.
    Outcome Shown() const {
        Outcome shown = *this;
        shown.machine.keys.erase(kLogonScreenRecordKey);
        shown.ownKeys.clear();
        return shown;
    }
};

// Whether name is that of a temporary file Orvanel makes to replace a file whole.
bool IsTemporaryName(const std::string& name) {
    return name.size() == 19 && name.rfind("orv", 0) == 0 &&
           name.find_first_not_of("0123456789abcdef", 3) == std::string::npos;
}

// The outcome as one text, temporary files by their pattern alone: the kills that leave the same
// are followed by the later runs once.
std::string Fingerprint(const Outcome& outcome) {
    std::string text;
    const auto add = [&](const std::string& part) { text += part + '\0'; };
    const auto addValues = [&](const std::optional<Values>& values) {
        if (!values) return add("(no key)");
        for (const auto& [name, value] : *values)
            add(name + ":" + std::to_string(value.type) + ":" +
                std::string(value.data.begin(), value.data.end()));
    };
    const auto addFiles = [&](const Files& files) {
        add("(files)");
        for (const auto& [name, bytes] : files)
            add(IsTemporaryName(name) ? "orv(temporary)"
                                      : name + ":" + std::string(bytes.begin(), bytes.end()));
    };
    for (const auto& [key, values] : outcome.machine.keys) {
        add(key);
        addValues(values);
    }
    addFiles(outcome.machine.oemFiles);
    addValues(outcome.classic);
    for (const auto& [key, values] : outcome.ownKeys) {
        add(key);
        addValues(values);
    }
    addFiles(outcome.ownFolder);
    addFiles(outcome.besideTheProgram);
    return text;
}

// The outcome's differences from expected, for the failure message.
std::string Differences(const Outcome& found, const Outcome& expected) {
    std::string text;
    for (const auto& [key, values] : expected.machine.keys) {
        if (found.machine.keys.at(key) != values) text += "  key " + key + "\n";
    }
    if (found.machine.oemFiles != expected.machine.oemFiles)
        text += "  backgrounds folder:" + NamesOf(found.machine.oemFiles) + "\n";
    if (found.classic != expected.classic) text += "  classic values\n";
    for (const auto& [key, values] : found.ownKeys) {
        const auto there = expected.ownKeys.find(key);
        if (there == expected.ownKeys.end() || there->second != values)
            text += "  own key " + key + "\n";
    }
    for (const auto& [key, values] : expected.ownKeys) {
        if (!found.ownKeys.count(key)) text += "  own key " + key + " missing\n";
    }
    if (found.ownFolder != expected.ownFolder)
        text += "  own folder:" + NamesOf(found.ownFolder) + "\n";
    if (found.besideTheProgram != expected.besideTheProgram)
        text += "  beside the program:" + NamesOf(found.besideTheProgram) + "\n";
    return text;
}

// Orvanel.exe copied into a folder of its own, where its converted bitmap goes.
class ProgramCopy {
public:
    ProgramCopy() {
        if (!::CreateDirectoryA(folder_.c_str(), nullptr) ||
            !::CopyFileA(kExe.c_str(), exe_.c_str(), FALSE)) {
            throw std::runtime_error("cannot copy Orvanel.exe");
        }
    }
    const std::string& Folder() const { return folder_; }
    const std::string& Exe() const { return exe_; }

private:
    ScratchFolder scratch_;
    const std::string folder_ = scratch_.File("program");
    const std::string exe_ = folder_ + "\\Orvanel.exe";
};

class LogonScreenKill : public LogonScreen, public testing::WithParamInterface<KillCase> {
protected:
    LogonScreenKill() {
        std::filesystem::copy_file(TestImage("testorig.jpg"), first);
        std::filesystem::copy_file(TestImage("testimgint.jpg"), second);
        WriteBytes(third, BmpFileOf(MarkedPicture(60)));
    }

    Outcome Now() const {
        Outcome outcome{CurrentState(),
                        AllValues(HKEY_USERS, kLogonDesktopKey),
                        {},
                        FilesOf(OwnFolder()),
                        FilesOf(program.Folder())};
        AddTree(kOwnKey, outcome.ownKeys);
        // The program, and the converted bitmap, which stays beside it until the uninstall as
        // after any removal.
        outcome.besideTheProgram.erase("Orvanel.exe");
        outcome.besideTheProgram.erase("Orvanel.bmp");
        return outcome;
    }

    void Start() {
        Clean();
        PrepareAdministratorsState();
    }

    // Runs the program copy; a failed run fails the test with its error box's text.
    void RunCopy(const std::string& argument) { Run(argument, program.Exe()); }

    // The run of the case ended after changes changes of its place; whether it was ended.
    bool KilledRunEndedAfter(int changes) {
        const KillCase& c = GetParam();
        if (c.run != KilledRun::FirstApply) RunCopy(first);
        const std::string command = "\"" + program.Exe() + "\" \"" +
                                    (c.run == KilledRun::Removal ? std::string("/N") : second) +
                                    "\"";
        std::unique_ptr<DialogAnswerer> answerer;
        DWORD exitCode = 0;
        if (c.place == Place::Registry) {
            if (EndBeforeCall(
                    command, kRegistryChanges, changes,
                    [&](DWORD processId) {
                        answerer = std::make_unique<DialogAnswerer>("アプリケーション エラー", IDOK,
                                                                    processId);
                    },
                    exitCode)) {
                return true;
            }
        } else {
            const std::unique_ptr<FolderChanges> watch = WatchOf(c.place);
            LiveProgram run(command);
            answerer =
                std::make_unique<DialogAnswerer>("アプリケーション エラー", IDOK, run.ProcessId());
            if (EndAfterChanges(run.Process(), *watch, changes)) return true;
            ::WaitForSingleObject(run.Process(), 60000);
            ::GetExitCodeProcess(run.Process(), &exitCode);
        }
        if (exitCode != 0)
            ADD_FAILURE() << "the run to be ended failed on its own: " << exitCode << " "
                          << (answerer->WaitAnswered(0) ? answerer->Text() : "");
        return false;
    }

    std::unique_ptr<FolderChanges> WatchOf(Place place) const {
        switch (place) {
        case Place::OwnFolder:
            // The folder may not be there yet: its parent, and of that the folder alone.
            return std::make_unique<FolderChanges>(CommonAppDataFolder(), true, "Orvanel");
        case Place::BackgroundsFolder: return std::make_unique<FolderChanges>(OemFolder());
        case Place::ExecutableFolder: return std::make_unique<FolderChanges>(program.Folder());
        case Place::Registry: break;
        }
        throw std::logic_error("no such place");
    }

    const std::string first = folder.File("first.jpg");
    const std::string second = folder.File("second.jpg");
    const std::string third = folder.File("third.bmp");
    ProgramCopy program;
};

TEST_P(LogonScreenKill, TheRemovalAfterItGivesBackWhatTheAdministratorHad) {
    const KillCase& c = GetParam();
    const ReportedToTheProgram reported(c.windows);
    // What an apply and a removal that run to their end leave, and what an apply shows.
    Start();
    const MachineState administrators = CurrentState();
    RunCopy(third);
    const Outcome applied = Now().Shown();
    RunCopy("/N");
    const Outcome removed = Now();
    ASSERT_TRUE(removed.machine == administrators) << "a removal gives back what was there";

    // Each kill lands a moment after the change it follows (kills 10 to 160 microseconds later
    // reached no state that these do not).
    std::set<std::string> leftStates;
    int kills = 0;
    for (int changes = 1; changes <= 400 && !HasFailure(); ++changes) {
        Start();
        if (!KilledRunEndedAfter(changes)) break;
        ++kills;
        if (!leftStates.insert(Fingerprint(Now())).second) continue;
        const std::string killed = "ended after " + std::to_string(changes) + " changes";
        // After every other new state, an apply comes first, which shows its picture as it
        // would have anyway.
        const bool applyFirst = leftStates.size() % 2 == 0;
        if (applyFirst) {
            RunCopy(third);
            const Outcome shown = Now().Shown();
            EXPECT_TRUE(shown == applied) << killed << ", then an apply:\n"
                                          << Differences(shown, applied);
        }
        RunCopy("/N");
        const Outcome found = Now();
        EXPECT_TRUE(found == removed)
            << killed << (applyFirst ? ", then an apply" : "") << ", then a removal:\n"
            << Differences(found, removed);
        RunCopy("/N");
        EXPECT_TRUE(Now() == removed) << killed << ": a second removal changes nothing";
    }
    std::printf("%d kills, %zu states left\n", kills, leftStates.size());
    EXPECT_GE(kills, 1) << "no kill landed during the run";
}

std::vector<KillCase> AllCases() {
    std::vector<KillCase> cases;
    for (const char* windows : {"win7", "win10"}) {
        for (const Place place : {Place::OwnFolder, Place::BackgroundsFolder,
                                  Place::ExecutableFolder, Place::Registry}) {
            // Orvanel writes the backgrounds folder on Windows 7 alone.
            if (place == Place::BackgroundsFolder && std::string(windows) != "win7") continue;
            for (const KilledRun run :
                 {KilledRun::FirstApply, KilledRun::LaterApply, KilledRun::Removal}) {
                // A removal writes nothing beside the program. An apply over an earlier one
                // changes the registry as the first one does, all but the record's entries.
                if (place == Place::ExecutableFolder && run == KilledRun::Removal) continue;
                if (place == Place::Registry && run == KilledRun::LaterApply) continue;
                cases.push_back(KillCase{windows, place, run});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kills, LogonScreenKill, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<KillCase>& test) {
                             return std::string(test.param.windows) + "_" +
                                    NameOf(test.param.place) + "_" + NameOf(test.param.run);
                         });

} // namespace

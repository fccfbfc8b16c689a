// The shared ground of the logon-screen suites: the machine keys and folders the program writes
// on the newer logon screens, a fixture that cleans them, and the state a removal must give back.
#pragma once

#include "logon_screen/logon_screen_kind.h"
#include "platform/windows_version.h"
#include "support/marked_picture.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::test {

extern const std::string kExe;
constexpr char kOemBackgroundKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication\\LogonUI\\Background";
constexpr char kPolicyKey[] = "SOFTWARE\\Policies\\Microsoft\\Windows\\Personalization";
constexpr char kCspKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\PersonalizationCSP";
constexpr char kRecordKey[] = "SOFTWARE\\Orvanel";
// The newer logon screens' record in it; the logon values' record stays until the uninstall.
constexpr char kLogonScreenRecordKey[] = "SOFTWARE\\Orvanel\\LogonScreen";
// Where the policy that hides the sign-in picture lives; Orvanel never touches it.
constexpr char kSystemPolicyKey[] = "SOFTWARE\\Policies\\Microsoft\\Windows\\System";

// The logon desktop's colours, where its background colour is.
constexpr char kLogonColoursKey[] = ".DEFAULT\\Control Panel\\Colors";

bool UnderWow64();

using Value = RawValue;
using Values = std::map<std::string, Value>;

// The machine keys in the 64-bit view, where the program keeps them, unless view says otherwise.
std::optional<Values> ValuesOf(const std::string& key, REGSAM view = KEY_WOW64_64KEY);
bool KeyExists(const std::string& key, REGSAM view = KEY_WOW64_64KEY);
void SetValue(const std::string& key, const std::string& name, const Value& value);
void DeleteTree(const std::string& key);
void DeleteValue(const std::string& key, const std::string& name);

Value Text(const std::string& text, DWORD type = REG_SZ);
Value Dword(DWORD number);

std::string OwnFolder();
std::string OwnPicture();
// The OEM background folder in the real System32, named without the program's own code.
std::string OemFolder();
std::string OemPicture();
// The file the logon screen of kind shows: the OEM background on Windows 7, the own folder's
// picture on 8 and later.
std::string LogonPictureOf(LogonScreenKind kind);

bool Exists(const std::string& path);

// The logon desktop's layout values as the window writes them: "TileWallpaper", "WallpaperStyle"
// and, when given, the origin; the program run on the command line takes them from there.
struct ClassicLayout {
    bool tiled;
    bool stretched;
    std::optional<std::pair<std::string, std::string>> origin;
};
inline const ClassicLayout kStretched{false, true, std::nullopt};

void SetClassicLayout(const ClassicLayout& layout);
// The logon desktop's background colour, written "R G B" as the Colors key holds it.
void SetLogonBackgroundColour(Colour colour);

class LogonScreen : public testing::Test {
protected:
    LogonScreen() { Clean(); }
    ~LogonScreen() override { Clean(); }

    static void Clean();
    static void Run(const std::string& argument, const std::string& exe = kExe);
    // Runs the program (exe) with argument, answers its error box and returns the box's text (""
    // when none came) and the exit code.
    static std::pair<std::string, DWORD> RunFailing(const std::string& argument,
                                                    const std::string& exe = kExe);
    // Applies the yellow and navy checker tile (composed_screen.h) tiled, and returns the tile.
    RgbImage ApplyTiledChecker() const;

    LogonScreenKind kind = LogonScreenKindFor(RunningWindowsVersion());
    RegistrySnapshot logonKey{HKEY_USERS, kLogonDesktopKey};
    RegistrySnapshot coloursKey{HKEY_USERS, kLogonColoursKey};
    ScratchFolder folder;
};

// The least PSNR in dB that the tiled checker's logon picture of kind reaches as it is shown:
// Windows 7's, under its size limit, less than the others'.
double TiledCheckerLeastPsnr(LogonScreenKind kind);

// The settings a kind's logon screen reads, each key's values as Orvanel leaves them.
std::map<std::string, Values> SettingsOf(LogonScreenKind kind, const std::string& picture);

// What each kind's settings held before Orvanel came: other tools' values of every type, and for
// Windows 7 a background picture of its own.
void PrepareEarlierState(LogonScreenKind kind);
// An administrator's own logon settings of every kind, each holding exactly what Orvanel writes
// for its kind (the own picture's path, 1 for the numbers), beside the policy that keeps the lock
// screen, and a Windows 7 default and resolution picture of their own.
void PrepareOrvanelLikeState();

// Makes Wine report another Windows version ("win10") to Orvanel.exe for the object's lifetime.
class ReportedToTheProgram {
public:
    explicit ReportedToTheProgram(const std::string& version);
    ~ReportedToTheProgram();
    ReportedToTheProgram(const ReportedToTheProgram&) = delete;
    ReportedToTheProgram& operator=(const ReportedToTheProgram&) = delete;
};

struct MachineState {
    std::map<std::string, std::optional<Values>> keys;
    // Every file in the OEM background folder, by name.
    std::map<std::string, std::vector<unsigned char>> oemFiles;
    bool operator==(const MachineState& other) const {
        return keys == other.keys && oemFiles == other.oemFiles;
    }
};

MachineState CurrentState();

} // namespace orvanel::test

// The logon-screen suites' keys, folders, fixture and machine state.
#include "logon_screen_fixture.h"

#include "platform/system_folders.h"
#include "platform/system_function.h"
#include "support/composed_screen.h"
#include "support/dialog_answerer.h"
#include "support/processes.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace orvanel::test {

// ORVANEL_PROGRAM names a copy of the program when the suite runs beside others in prefixes of
// their own: each copy has the folder of its converted bitmap to itself.
const std::string kExe = [] {
    const char* program = std::getenv("ORVANEL_PROGRAM");
    // An unset variable and an empty one both fall back to ORVANEL_EXE.
    return WindowsPath(program && *program ? program : ORVANEL_EXE);
}();

bool UnderWow64() {
    // The function is looked up at run time. If it is missing, if the call fails or if the process
    // is native, the result is false, so paths then use plain System32.
    const auto isWow64 =
        SystemFunction<BOOL WINAPI(HANDLE, BOOL*)>("kernel32.dll", "IsWow64Process");
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(::GetCurrentProcess(), &wow64) && wow64;
}

std::optional<Values> ValuesOf(const std::string& key, REGSAM view) {
    return AllValues(HKEY_LOCAL_MACHINE, key, view);
}
bool KeyExists(const std::string& key, REGSAM view) {
    // Three arguments select the overload that takes a root key, so this is no call of the
    // function to itself.
    return test::KeyExists(HKEY_LOCAL_MACHINE, key, view);
}
void SetValue(const std::string& key, const std::string& name, const Value& value) {
    // Type and bytes go in as they are, so a test can store a value of the wrong type or length
    // for its name, such as three binary bytes where a number is usual.
    SetRawValue(HKEY_LOCAL_MACHINE, key, name, value.type, value.data.data(),
                static_cast<DWORD>(value.data.size()), KEY_WOW64_64KEY);
}
void DeleteTree(const std::string& key) {
    DeleteKeyTree(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
}
void DeleteValue(const std::string& key, const std::string& name) {
    DeleteRawValue(HKEY_LOCAL_MACHINE, key, name, KEY_WOW64_64KEY);
}

Value Text(const std::string& text, DWORD type) {
    // The terminating null belongs to the stored data, so "keep" is five bytes. Values are
    // compared byte for byte, and one stored without the null would not be equal.
    return Value{type, std::vector<unsigned char>(text.begin(), text.end() + 1)};
}
Value Dword(DWORD number) {
    // The number's bytes in memory order, lowest first on Windows: Dword(7) holds 7, 0, 0, 0.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&number);
    return Value{REG_DWORD, {bytes, bytes + 4}};
}

std::string OwnFolder() {
    return CommonAppDataFolder() + "\\Orvanel";
}
std::string OwnPicture() {
    return OwnFolder() + "\\LogonScreen.jpg";
}
std::string OemFolder() {
    char windows[MAX_PATH];
    ::GetSystemWindowsDirectoryA(windows, MAX_PATH);
    // A 32-bit process on 64-bit Windows is redirected from System32 to SysWOW64, and Sysnative is
    // its way to the real folder. Native processes have no such alias, so they must name System32.
    return std::string(windows) + (UnderWow64() ? "\\Sysnative" : "\\System32") +
           "\\oobe\\info\\backgrounds";
}
std::string OemPicture() {
    return OemFolder() + "\\backgroundDefault.jpg";
}

std::string LogonPictureOf(LogonScreenKind kind) {
    // ClassicOnly gets the own picture's path too, although it has no logon picture; a path from
    // here doesn't show that the kind has one.
    return kind == LogonScreenKind::OemBackground ? OemPicture() : OwnPicture();
}

bool Exists(const std::string& path) {
    // True for folders as well as files. Any failure to read the attributes counts as not there.
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void SetClassicLayout(const ClassicLayout& layout) {
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper", layout.tiled ? "1" : "0");
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "WallpaperStyle", layout.stretched ? "2" : "0");
    if (layout.origin) {
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "WallpaperOriginX", layout.origin->first);
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "WallpaperOriginY", layout.origin->second);
    } else {
        // Without an origin the values are deleted, not left alone, or the position of an earlier
        // layout would still apply.
        DeleteRawValue(HKEY_USERS, kLogonDesktopKey, "WallpaperOriginX");
        DeleteRawValue(HKEY_USERS, kLogonDesktopKey, "WallpaperOriginY");
    }
}

void SetLogonBackgroundColour(Colour colour) {
    SetStringValue(HKEY_USERS, kLogonColoursKey, "Background",
                   std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
                       std::to_string(colour.blue));
}

// Runs before and after each test, so it must cope with keys and folders that were never made. The
// values under HKEY_USERS are not its concern.
void LogonScreen::Clean() {
    for (const char* key : {kRecordKey, kOemBackgroundKey, kPolicyKey, kCspKey}) {
        DeleteTree(key);
    }
    // Only this value goes: the key is a general policy key that may hold others.
    DeleteValue(kSystemPolicyKey, "DisableLogonBackgroundImage");
    // The parent of the OEM background key, which CurrentState records too; deleting only the
    // lower key would leave an empty parent behind.
    DeleteTree("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication");
    std::error_code ignored;
    std::filesystem::remove_all(OwnFolder(), ignored);
    // Two levels above backgrounds is oobe, so the whole oobe folder goes, with anything else in
    // it.
    std::filesystem::remove_all(OemFolder() + "\\..\\..", ignored);
}

void LogonScreen::Run(const std::string& argument, const std::string& exe) {
    const auto [text, exitCode] = RunFailing(argument, exe);
    // A fatal failure here returns from Run alone; the calling test goes on unless it checks for
    // failures itself.
    ASSERT_EQ(exitCode, 0u) << argument << "\n" << text;
}

std::pair<std::string, DWORD> LogonScreen::RunFailing(const std::string& argument,
                                                      const std::string& exe) {
    // Declared outside the callback so that it outlives the run and its text can still be read
    // afterwards.
    std::unique_ptr<DialogAnswerer> answerer;
    // The answerer is tied to the process id, which is known only once the program has started, so
    // the callback makes it. Path and argument are quoted to keep spaces in them whole.
    const DWORD exitCode = RunProgram("\"" + exe + "\" \"" + argument + "\"", [&](DWORD processId) {
        answerer = std::make_unique<DialogAnswerer>("アプリケーション エラー", IDOK, processId);
    });
    // A run that succeeded showed no box: one would have been answered before it could end.
    const DWORD wait = exitCode == 0 ? 0 : 1000;
    // If no box was answered in time the text is empty and the exit code still tells of the
    // failure.
    return {answerer->WaitAnswered(wait) ? answerer->Text() : std::string(), exitCode};
}

std::map<std::string, Values> SettingsOf(LogonScreenKind kind, const std::string& picture) {
    switch (kind) {
    case LogonScreenKind::OemBackground:
        // The picture's path has no part here, because this kind takes its picture from a fixed
        // place, OemPicture().
        return {{kOemBackgroundKey, {{"OEMBackground", Dword(1)}}}};
    case LogonScreenKind::LockScreenPolicy:
        return {{kPolicyKey, {{"LockScreenImage", Text(picture)}}}};
    case LogonScreenKind::PersonalizationCsp:
        return {{kCspKey,
                 {{"LockScreenImagePath", Text(picture)},
                  {"LockScreenImageUrl", Text(picture)},
                  {"LockScreenImageStatus", Dword(1)}}}};
    case LogonScreenKind::ClassicOnly: break;
    }
    // An empty map, so loops over the settings do nothing for ClassicOnly.
    return {};
}

void PrepareEarlierState(LogonScreenKind kind) {
    // Set for every kind and recorded by CurrentState, so a run that touched this policy would
    // show in the comparison.
    SetValue(kSystemPolicyKey, "DisableLogonBackgroundImage", Dword(1));
    switch (kind) {
    case LogonScreenKind::OemBackground:
        // The opposite of the 1 an apply leaves, so a removal that forgot to give it back is
        // noticed.
        SetValue(kOemBackgroundKey, "OEMBackground", Dword(0));
        SetValue(kOemBackgroundKey, "Other", Text("kept"));
        std::filesystem::create_directories(OemFolder());
        // A few marked bytes are enough, since the folder's files are compared by content.
        WriteBytes(OemPicture(), {0xFF, 0xD8, 'e', 'a', 'r', 'l', 'i', 'e', 'r', 0xFF, 0xD9});
        break;
    case LogonScreenKind::LockScreenPolicy:
        // The type differs from the REG_SZ an apply writes, so a removal has to give back the type
        // and the unexpanded text.
        SetValue(kPolicyKey, "LockScreenImage", Text("%SystemRoot%\\old.jpg", REG_EXPAND_SZ));
        break;
    case LogonScreenKind::PersonalizationCsp:
        SetValue(kCspKey, "LockScreenImagePath", Text("C:\\old.jpg", REG_EXPAND_SZ));
        // LockScreenImageUrl is left out on purpose of the mix: of the three values an apply
        // writes, two must return with their old types and one must be gone again.
        SetValue(kCspKey, "LockScreenImageStatus", Value{REG_BINARY, {1, 2, 3}});
        break;
    case LogonScreenKind::ClassicOnly: break;
    }
}

void PrepareOrvanelLikeState() {
    for (const LogonScreenKind kind :
         {LogonScreenKind::OemBackground, LogonScreenKind::LockScreenPolicy,
          LogonScreenKind::PersonalizationCsp}) {
        for (const auto& [key, values] : SettingsOf(kind, OwnPicture())) {
            for (const auto& [name, value] : values)
                SetValue(key, name, value);
        }
    }
    SetValue(kPolicyKey, "NoChangingLockScreen", Dword(1));
    std::filesystem::create_directories(OemFolder());
    WriteBytes(OemPicture(), {0xFF, 0xD8, 'c', 'o', 'r', 'p', 0xFF, 0xD9});
    WriteBytes(OemFolder() + "\\background1024x768.jpg", {0xFF, 0xD8, 'r', 'e', 's', 0xFF, 0xD9});
}

namespace {
constexpr char kProgramDefaultsKey[] = "Software\\Wine\\AppDefaults\\Orvanel.exe";
}

ReportedToTheProgram::ReportedToTheProgram(const std::string& version) {
    // Wine looks these defaults up by the executable's name, so the suite's own process, and with
    // it the fixture's kind, keeps the version it had.
    SetRawValue(HKEY_CURRENT_USER, kProgramDefaultsKey, "Version", REG_SZ, version.c_str(),
                static_cast<DWORD>(version.size() + 1));
}

ReportedToTheProgram::~ReportedToTheProgram() {
    // The whole key goes; a version set there earlier is not put back.
    DeleteKeyTree(HKEY_CURRENT_USER, kProgramDefaultsKey);
}

MachineState CurrentState() {
    MachineState state;
    for (const char* key :
         {kOemBackgroundKey, kPolicyKey, kCspKey, kLogonScreenRecordKey, kSystemPolicyKey,
          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication"}) {
        // A missing key is stored as no value, which differs from a key that exists but is empty.
        state.keys[key] = ValuesOf(key);
    }
    std::error_code missing;
    // With the error code, a missing folder gives an iterator already at its end instead of an
    // exception. A missing folder and an empty one therefore compare equal.
    for (const auto& file : std::filesystem::directory_iterator(OemFolder(), missing)) {
        if (file.is_regular_file())
            state.oemFiles[file.path().filename().string()] = ReadBytes(file.path().string());
    }
    return state;
}

RgbImage LogonScreen::ApplyTiledChecker() const {
    const RgbImage tile = YellowAndNavyCheckerTile();
    const std::string bitmap = folder.File("checker.bmp");
    WriteBytes(bitmap, BmpFileOf(tile));
    // Must come before the run, which takes the layout from the registry.
    SetClassicLayout(ClassicLayout{true, false, std::nullopt});
    Run(bitmap);
    return tile;
}

double TiledCheckerLeastPsnr(LogonScreenKind kind) {
    return kind == LogonScreenKind::OemBackground ? 28.0 : 40.0;
}

} // namespace orvanel::test

// The package's custom actions in this process: what RestoreMachine gives back, what it does when
// nothing is there or a step fails, the picture ApplyPicture applies at install time, and what the
// actions tell Windows Installer.
#include "installer/apply_at_install.h"
#include "installer/custom_action.h"
#include "installer/install_folder.h"
#include "installer/picture_at_install.h"
#include "installer/restore_machine.h"
#include "installer/rollback_actions.h"
#include "logon_screen/logon_screen_kind.h"
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "platform/system_folders.h"
#include "platform/windows_version.h"
#include "shell/shell_verb.h"
#include "support/immutable_flag.h"
#include "support/import_hook.h"
#include "support/registry_snapshot.h"
#include "support/shift_jis_text.h"
#include "support/test_files.h"
#include "wallpaper/logon_values.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <msiquery.h>
#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The picture extensions are pointed at file types of the tests' own, so the destructor can delete
// these type keys whole, shell verb included, without touching a type the machine really uses.
constexpr char kBitmapType[] = "OrvanelInstallerTest.Bitmap";
constexpr char kJpegType[] = "OrvanelInstallerTest.Jpeg";
constexpr char kOwnJpegType[] = "OrvanelInstallerTest.OwnJpeg";

std::string Logon(const std::string& name) {
    return StringValue(HKEY_USERS, kLogonDesktopKey, name);
}

// Any readable attributes count, so a folder exists as well as a file; SavedStateExists and the
// checks on Orvanel's own folder rely on that.
bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The logon values' record and journal under HKEY_LOCAL_MACHINE\SOFTWARE\Orvanel.
void DeleteLogonValuesRecord() {
    // KEY_WOW64_64KEY names the 64-bit registry view, so a 32-bit test process looks at the same
    // keys as a 64-bit one; LogonValuesRecorded has to ask with the same flag.
    for (const char* key :
         {"SOFTWARE\\Orvanel\\LogonDesktop", "SOFTWARE\\Orvanel\\LogonDesktopJournal"})
        DeleteKeyTree(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
}
bool LogonValuesRecorded() {
    return KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanel\\LogonDesktop", KEY_WOW64_64KEY);
}

// LogonValues compares exactly these names and PutAdministratorsValues clears exactly these, so a
// logon value left out here would be neither reset between cases nor noticed when it changes.
const char* const kLogonValueNames[] = {"Wallpaper", "WallpaperStyle", "TileWallpaper",
                                        "WallpaperOriginX", "WallpaperOriginY"};

// The five logon values as stored, by name; an absent one is missing from the map.
std::map<std::string, RawValue> LogonValues() {
    // The values are kept raw, with their registry type, so a REG_SZ "0" and a REG_DWORD 0 count
    // as different. If the key yields no values at all, the map stays empty.
    std::map<std::string, RawValue> values;
    const auto all = AllValues(HKEY_USERS, kLogonDesktopKey);
    for (const char* name : kLogonValueNames) {
        if (all && all->count(name)) values[name] = all->at(name);
    }
    return values;
}

// A machine where Orvanel is installed: the administrator's own logon wallpaper in the logon
// values, the verb on both picture types, and the converted bitmap and settings file beside an
// Orvanel.exe in a scratch folder. ApplyOrvanel applies the converted bitmap as the window does.
class InstalledOrvanel : public testing::Test {
protected:
    InstalledOrvanel() {
        for (const char* ext : {".bmp", ".jpeg", ".jpg"}) {
            // The snapshot has to come before the extension's default value is overwritten two
            // lines on, or it would hold the tests' type instead of the machine's.
            extensions_.push_back(std::make_unique<RegistrySnapshot>(HKEY_CLASSES_ROOT, ext));
            SetStringValue(HKEY_CLASSES_ROOT, ext, "",
                           std::string(ext) == ".bmp" ? kBitmapType : kJpegType);
        }
        PutAdministratorsValues();
        // This is a toggle, not a plain registration: it puts the verb on because the tests' types
        // start without one. The tests that need the verb assert AnyVerb first or compare it
        // through Machine.
        ToggleShellVerb();
        // Two bytes are enough, since nothing here opens this bitmap as a picture. They also tell
        // it from a converted one: a test that finds exactly "BM" knows the earlier file was kept.
        WriteBytes(bitmap, {'B', 'M'});
        WriteBytes(settings, {'[', 'F', ']'});
    }
    // This body runs before the members are destroyed, so the type keys and the record go while
    // the snapshots and the scratch folder still exist. Deleting a type that a test did not use
    // fails without effect, as the result is ignored.
    ~InstalledOrvanel() override {
        for (const char* type : {kBitmapType, kJpegType, kOwnJpegType})
            ::SHDeleteKeyA(HKEY_CLASSES_ROOT, type);
        DeleteLogonValuesRecord();
    }

    // The administrator's classic logon wallpaper, set before Orvanel came; no record of it.
    static void PutAdministratorsValues() {
        // The record goes first, so that the next ApplyOrvanel meets these values as the
        // administrator's and not as a continuation of an earlier apply.
        DeleteLogonValuesRecord();
        // Five values are cleared but three are set, so the administrator has no WallpaperOriginX
        // or WallpaperOriginY. Restoring must therefore remove the origins that ApplyOrvanel
        // writes, not merely empty them.
        for (const char* name : kLogonValueNames)
            DeleteRawValue(HKEY_USERS, kLogonDesktopKey, name);
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\windows\\corp-logon.bmp");
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "WallpaperStyle", "10");
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper", "0");
    }
    // Against the administrator's values this changes WallpaperStyle from "10" to "2" and adds the
    // origins "10" and "20", while TileWallpaper is "0" both before and after. The style is thus
    // the value that shows which side's settings are in the key.
    void ApplyOrvanel() const {
        WriteLogonValues(ToWide(bitmap), LogonOptions{0, true, true, "10", "20"});
    }

    // One extension with the verb is enough for true, so a false result proves that the three are
    // clean, while a true one does not say which of them has it.
    bool AnyVerb() const {
        return IsShellVerbRegistered(".bmp") || IsShellVerbRegistered(".jpeg") ||
               IsShellVerbRegistered(".jpg");
    }

    // The key is captured while the members are constructed, which is before the constructor's
    // body calls PutAdministratorsValues and overwrites the machine's own logon values.
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
    std::vector<std::unique_ptr<RegistrySnapshot>> extensions_;
    ScratchFolder folder_;

public:
    // These paths are built by calling folder_ in their initialisers, so they must stay declared
    // after it. No Orvanel.exe is written: RestoreMachine gets its path to find the bitmap and the
    // settings file beside it.
    const std::string exe = folder_.File("Orvanel.exe");
    const std::string bitmap = folder_.File("Orvanel.bmp");
    const std::string settings = folder_.File("Orvanel.INI");
};

} // namespace

TEST_F(InstalledOrvanel, RestoringGivesTheAdministratorsLogonValuesBackAndRemovesTheVerbAndFiles) {
    ASSERT_TRUE(AnyVerb());
    const auto before = LogonValues();
    ApplyOrvanel();
    // Without this check the test would also pass if the apply had written nothing, because the
    // values would then equal the ones read before.
    ASSERT_EQ(Logon("Wallpaper"), bitmap);
    RestoreMachine(ToWide(exe));
    EXPECT_EQ(LogonValues(), before);
    EXPECT_FALSE(LogonValuesRecorded());
    EXPECT_FALSE(AnyVerb());
    EXPECT_FALSE(Exists(bitmap));
    EXPECT_FALSE(Exists(settings));
}

// Each value comes back while it holds what Orvanel last wrote; one someone changed since, and
// every value when Orvanel never changed them, is left as it is.
TEST_F(InstalledOrvanel, TheLogonValuesComeBackOnlyWhileTheyHoldWhatOrvanelLastWrote) {
    const auto administrators = LogonValues();
    // An expectation is the administrator's map with one value replaced by text of type REG_SZ.
    // For "WallpaperOriginX" this adds an entry, as the administrator had none.
    const auto changed = [&](const char* name, const std::string& text) {
        auto values = administrators;
        values[name] = RawValue{REG_SZ, {text.begin(), text.end() + 1}};
        return values;
    };
    struct Case {
        const char* what;
        // It runs after the administrator's values are put in place and before the restore, so it
        // stands for what happened on the machine between installing and uninstalling.
        std::function<void()> before;
        std::map<std::string, RawValue> expected;
    };
    const std::vector<Case> cases = {
        {"never run", [] {}, administrators},
        {"applied once", [&] { ApplyOrvanel(); }, administrators},
        {"applied, then removed with F9",
         [&] {
             ApplyOrvanel();
             // Removing the wallpaper is a write by Orvanel too. The empty wallpaper is then what
             // it last wrote, so the administrator's value still comes back in its place.
             WriteLogonValues(L"", LogonOptions{1, false, false, "0", "0"});
         },
         administrators},
        {"applied twice",
         [&] {
             ApplyOrvanel();
             // The second apply finds Orvanel's own values in the key. The originals must stay
             // those from before the first apply, or the uninstall would bring back the first
             // bitmap.
             WriteLogonValues(L"C:\\other.bmp", LogonOptions{1, false, true, "1", "2"});
         },
         administrators},
        {"the wallpaper changed since",
         [&] {
             ApplyOrvanel();
             // Each value is judged on its own: the new wallpaper stays, while WallpaperStyle
             // still goes from "2" back to "10" and both origins are removed.
             SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\windows\\new.bmp");
         },
         changed("Wallpaper", "C:\\windows\\new.bmp")},
        {"an origin changed since",
         [&] {
             ApplyOrvanel();
             // The administrator had no origin, yet "5" is not the "10" that Orvanel wrote, so it
             // stays instead of being removed.
             SetStringValue(HKEY_USERS, kLogonDesktopKey, "WallpaperOriginX", "5");
         },
         changed("WallpaperOriginX", "5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so each must start from fresh values without a record. The
        // verb and the two files are not renewed: the first case's restore takes them, and the
        // later cases concern the logon values alone.
        PutAdministratorsValues();
        c.before();
        RestoreMachine(ToWide(exe));
        EXPECT_EQ(LogonValues(), c.expected);
        EXPECT_FALSE(LogonValuesRecorded());
        // With the record gone, nothing marks a value as Orvanel's any more, so this run must
        // leave even a value that happens to equal one it once wrote.
        RestoreMachine(ToWide(exe));
        EXPECT_EQ(LogonValues(), c.expected) << "a second uninstall changes nothing";
    }
}

TEST_F(InstalledOrvanel, AnAdministratorsValueOfAnotherTypeComesBackAsItWas) {
    const DWORD zero = 0;
    // The number 0 and the text "0" mean the same to a reader but are different raw values. The
    // apply replaces the number by text, so the comparison at the end fails unless the type is
    // brought back along with the data.
    SetRawValue(HKEY_USERS, kLogonDesktopKey, "TileWallpaper", REG_DWORD, &zero, sizeof zero);
    const auto before = LogonValues();
    ApplyOrvanel();
    ASSERT_EQ(Logon("TileWallpaper"), "0");
    RestoreMachine(ToWide(exe));
    EXPECT_EQ(LogonValues(), before);
}

// The window toggle leaves a ".jpeg" type of its own with the verb; the uninstall takes it too.
TEST_F(InstalledOrvanel, RestoringRemovesTheVerbThatTheToggleLeavesOnAJpegTypeOfItsOwn) {
    SetStringValue(HKEY_CLASSES_ROOT, ".jpeg", "", kOwnJpegType);
    RegisterShellVerb(".jpeg");
    // The constructor's toggle put the verb on the shared types, so this one takes it off them.
    // The separate type of ".jpeg" keeps its verb, which the two assertions below confirm before
    // the restore is tried.
    ToggleShellVerb();
    ASSERT_TRUE(IsShellVerbRegistered(".jpeg"));
    ASSERT_FALSE(IsShellVerbRegistered(".jpg"));
    RestoreMachine(ToWide(exe));
    EXPECT_FALSE(AnyVerb());
}

TEST_F(InstalledOrvanel, RestoringAMachineWithNothingLeftIsNoFailure) {
    ApplyOrvanel();
    RestoreMachine(ToWide(exe));
    // A second time: no verb, no files, the administrator's wallpaper.
    RestoreMachine(ToWide(exe));
    EXPECT_EQ(Logon("Wallpaper"), "C:\\windows\\corp-logon.bmp");
    EXPECT_FALSE(AnyVerb());
    // An empty folder shows more than the two files being gone: the restore also left no temporary
    // file of its own behind.
    EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{});
}

// The window may create the extensions' keys; the uninstall leaves a machine without them so.
TEST_F(InstalledOrvanel, RestoringAMachineWithoutThePictureTypesCreatesNone) {
    // The constructor gave every one of these keys a default value, so they exist and the deletion
    // must succeed. Their earlier contents are in the snapshots taken before that.
    for (const char* ext : {".bmp", ".jpeg", ".jpg"})
        ASSERT_EQ(::SHDeleteKeyA(HKEY_CLASSES_ROOT, ext), ERROR_SUCCESS) << ext;
    RestoreMachine(ToWide(exe));
    for (const char* ext : {".bmp", ".jpeg", ".jpg"}) {
        HKEY key = nullptr;
        // The key must be absent, not just empty: a restore that opened the extensions with a
        // creating call would leave them behind. When the open fails as expected, the handle stays
        // null and nothing is closed.
        EXPECT_EQ(::RegOpenKeyExA(HKEY_CLASSES_ROOT, ext, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
            << ext;
        if (key) ::RegCloseKey(key);
    }
}

// A file that cannot go stops the restoring with its reason before anything changes; once it
// can go, the restoring does all of it.
TEST_F(InstalledOrvanel, AFileThatCannotBeDeletedFailsTheRestoringBeforeAnyChange) {
    const auto administrators = LogonValues();
    ApplyOrvanel();
    const auto applied = LogonValues();
    {
        // The flag lasts for this block alone. The restore after the block needs the settings file
        // to be deletable again, so that it can show the refused run did not hinder a later one.
        const ImmutableFlag stuck(settings);
        try {
            RestoreMachine(ToWide(exe));
            FAIL() << "no failure";
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::FileDeleteError);
            const std::string text = error.what();
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix. The reason between the prefix and the ending is not compared.
            EXPECT_EQ(text.rfind("ファイル \"" + settings + "\". ", 0), 0u) << text;
            const std::string ending = " は削除できません";
            // The assertion must come before the subtraction below: for a text shorter than the
            // ending, the unsigned difference would wrap and substr would throw instead of the
            // test failing with the text.
            ASSERT_GT(text.size(), ending.size());
            EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;
        }
        EXPECT_EQ(LogonValues(), applied);
        EXPECT_TRUE(LogonValuesRecorded());
        EXPECT_TRUE(AnyVerb());
        // The bitmap could have been deleted, as only the settings file is held. Its presence
        // shows that the obstacle is met before the first deletion and not halfway through.
        EXPECT_TRUE(Exists(bitmap));
        EXPECT_TRUE(Exists(settings));
    }
    RestoreMachine(ToWide(exe));
    EXPECT_EQ(LogonValues(), administrators);
    EXPECT_FALSE(AnyVerb());
    EXPECT_FALSE(Exists(settings));
}

namespace {

// Windows Installer's side of the action, through the import hooks.
struct InstallerCalls {
    std::wstring customActionData;
    std::vector<std::string> messages; // "<kind>|<template>|<field 1>"
    // CreateRecord counts up and CloseRecord counts down, so zero after an action means that it
    // closed each record it opened, also on its failure path.
    int openRecords = 0;
};
// The hooks are plain functions without a context argument, so what they hand out and collect has
// to be global. It outlives each test, which is why the fixture's constructor resets it.
InstallerCalls installer;
// The handle the tests pass to the actions. The hooks check it: GetProperty refuses another one,
// and ProcessMessage writes "?" for the kind, which no expected message contains.
const MSIHANDLE kInstall = 0x51;
// A heap object whose address serves as the record's handle. Field 0 is the message template and
// field 1 its one argument; there is no room for a higher field number.
struct FakeRecord {
    std::string fields[2];
};

UINT WINAPI GetProperty(MSIHANDLE install, LPCWSTR name, LPWSTR value, DWORD* size) {
    if (install != kInstall || std::wstring(name) != L"CustomActionData")
        return ERROR_INVALID_HANDLE;
    const std::wstring& data = installer.customActionData;
    // This keeps the size rule of MsiGetPropertyW: on entry the size counts the final null, on
    // return it does not. For data of 5 characters, a size of 5 is too small and gives
    // ERROR_MORE_DATA with 5; the caller must come back with at least 6.
    if (*size <= data.size()) {
        *size = static_cast<DWORD>(data.size());
        return ERROR_MORE_DATA;
    }
    lstrcpyW(value, data.c_str());
    *size = static_cast<DWORD>(data.size());
    return ERROR_SUCCESS;
}
MSIHANDLE WINAPI CreateRecord(UINT) {
    ++installer.openRecords;
    return reinterpret_cast<MSIHANDLE>(new FakeRecord);
}
// The log takes UTF-16; the fields are kept in Shift-JIS, as the tests' texts are written.
UINT WINAPI SetRecordString(MSIHANDLE record, UINT field, LPCWSTR text) {
    reinterpret_cast<FakeRecord*>(record)->fields[field] = ShiftJisOf(text);
    return ERROR_SUCCESS;
}
int WINAPI ProcessMessage(MSIHANDLE install, INSTALLMESSAGE kind, MSIHANDLE record) {
    const auto* fields = reinterpret_cast<FakeRecord*>(record)->fields;
    // The fields are copied into one text now, because the action may close the record, and so
    // delete it, as soon as this returns. The "[1]" of the template is left as it is, so tests can
    // compare both parts.
    installer.messages.push_back((install == kInstall ? std::to_string(kind) : "?") + "|" +
                                 fields[0] + "|" + fields[1]);
    return IDOK;
}
UINT WINAPI CloseRecord(MSIHANDLE record) {
    --installer.openRecords;
    delete reinterpret_cast<FakeRecord*>(record);
    return ERROR_SUCCESS;
}

// Lets an action run in the test process: the five msi.dll functions it reports and reads through
// are led to the fakes above. The hooks are members, so they are in place before any test's body
// starts.
class TheCustomAction : public InstalledOrvanel {
protected:
    TheCustomAction() {
        installer = InstallerCalls{};
        // As the package formats [INSTALLDIR]: the folder with its final "\".
        installer.customActionData = ToWide(folder_.Path() + "\\");
    }
    ImportHook getProperty_{"msi.dll", "MsiGetPropertyW", reinterpret_cast<void*>(&GetProperty)};
    ImportHook createRecord_{"msi.dll", "MsiCreateRecord", reinterpret_cast<void*>(&CreateRecord)};
    ImportHook setString_{"msi.dll", "MsiRecordSetStringW",
                          reinterpret_cast<void*>(&SetRecordString)};
    ImportHook processMessage_{"msi.dll", "MsiProcessMessage",
                               reinterpret_cast<void*>(&ProcessMessage)};
    ImportHook closeHandle_{"msi.dll", "MsiCloseHandle", reinterpret_cast<void*>(&CloseRecord)};
};

// The kind as ProcessMessage spells it: 0x01000000 for the error message plus 0x10 for the icon,
// MB_OK being 0, gives "16777232".
const std::string kErrorKind = std::to_string(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR);

} // namespace

TEST_F(TheCustomAction, SucceedsOnceTheMachineIsRestored) {
    ApplyOrvanel();
    EXPECT_EQ(RunRestoreMachine(kInstall), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_TRUE(installer.messages.empty());
    EXPECT_EQ(installer.openRecords, 0);
    EXPECT_FALSE(Exists(settings));
    EXPECT_EQ(Logon("Wallpaper"), "C:\\windows\\corp-logon.bmp");
}

// A failure ends in the installer's error message and a failed action, which rolls the
// uninstall back; no exception leaves the action.
TEST_F(TheCustomAction, FailsTheUninstallWithTheReasonInTheLog) {
    // Nothing was applied here; the undeletable settings file is enough to fail the action.
    const ImmutableFlag stuck(settings);
    EXPECT_EQ(RunRestoreMachine(kInstall), static_cast<UINT>(ERROR_INSTALL_FAILURE));
    ASSERT_EQ(installer.messages.size(), 1u);
    const std::string expected = kErrorKind + "|Orvanel: [1]|ファイル \"" + settings + "\". ";
    EXPECT_EQ(installer.messages[0].rfind(expected, 0), 0u) << installer.messages[0];
    EXPECT_EQ(installer.openRecords, 0);
}

TEST_F(TheCustomAction, WithoutTheInstallFolderItFailsAndTouchesNothing) {
    ApplyOrvanel();
    installer.customActionData.clear();
    EXPECT_EQ(RunRestoreMachine(kInstall), static_cast<UINT>(ERROR_INSTALL_FAILURE));
    // The message is compared whole, as it is the action's own text. Where a system reason
    // follows, the tests compare only the beginning.
    EXPECT_EQ(installer.messages,
              std::vector<std::string>{kErrorKind +
                                       "|Orvanel: [1]|RestoreMachine was given no install folder"});
    EXPECT_TRUE(Exists(settings));
    EXPECT_TRUE(AnyVerb());
    EXPECT_EQ(Logon("Wallpaper"), bitmap);
}

TEST(InstalledProgram, IsOrvanelExeInTheInstallFolderWithOrWithoutItsFinalBackslash) {
    // A folder that already ends in a backslash must not get a second one, which the drive root
    // shows: "C:\" gives "C:\Orvanel.exe".
    const struct {
        std::wstring folder;
        std::wstring program;
    } cases[] = {
        {L"C:\\Program Files\\Orvanel\\", L"C:\\Program Files\\Orvanel\\Orvanel.exe"},
        {L"C:\\Program Files\\Orvanel", L"C:\\Program Files\\Orvanel\\Orvanel.exe"},
        {L"C:\\", L"C:\\Orvanel.exe"},
        // U+8868 is a character whose Shift-JIS trail byte is a backslash.
        {L"C:\\\u8868", L"C:\\\u8868\\Orvanel.exe"},
        {L"C:\\\u8868\\", L"C:\\\u8868\\Orvanel.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramInFolder(c.folder), c.program);
}

TEST(PictureAtInstallData, GivesTheFolderThePictureAndTheLayout) {
    // The data is split at "|" into folder, picture and layout. An empty last part is allowed and
    // means the layout the logon key already holds, and "Stretch" and "TILE" show that letter case
    // does not matter.
    const struct {
        const wchar_t* data;
        const wchar_t* picture;
        InstallLayout layout;
    } cases[] = {
        {L"C:\\Orvanel\\|C:\\p\\logon.jpg|", L"C:\\p\\logon.jpg",
         InstallLayout::AsTheLogonKeyHolds},
        {L"C:\\Orvanel\\|C:\\p\\logon.jpg|centre", L"C:\\p\\logon.jpg", InstallLayout::Centre},
        {L"C:\\Orvanel\\|logon.bmp|tile", L"logon.bmp", InstallLayout::Tile},
        {L"C:\\Orvanel\\|C:\\p\\a b.jpg|Stretch", L"C:\\p\\a b.jpg", InstallLayout::Stretch},
        {L"C:\\Orvanel\\|C:\\\ud55c\\logon.jpg|TILE", L"C:\\\ud55c\\logon.jpg",
         InstallLayout::Tile},
    };
    for (const auto& c : cases) {
        const PictureAtInstall parsed = ParsePictureAtInstall(c.data);
        EXPECT_EQ(parsed.installFolder, L"C:\\Orvanel\\") << c.data;
        EXPECT_EQ(parsed.picture, c.picture) << c.data;
        EXPECT_EQ(parsed.layout, c.layout) << c.data;
    }
}

TEST(PictureAtInstallData, OfAnotherShapeOrWithAnUnknownLayoutIsRefused) {
    // In order: no parts, one, two, four, an empty folder, an empty picture, a misspelt layout and
    // one with a leading space. The second separator is required even without a layout, and blanks
    // are not trimmed.
    for (const wchar_t* data :
         {L"", L"C:\\Orvanel\\", L"C:\\Orvanel\\|C:\\p\\logon.jpg",
          L"C:\\Orvanel\\|C:\\p\\logon.jpg|centre|tile", L"|C:\\p\\logon.jpg|centre",
          L"C:\\Orvanel\\||centre", L"C:\\Orvanel\\|C:\\p\\logon.jpg|center",
          L"C:\\Orvanel\\|C:\\p\\logon.jpg| centre",
          // A full-width letter is no ASCII one.
          L"C:\\Orvanel\\|C:\\p\\logon.jpg|\uff43entre"}) {
        EXPECT_THROW((void)ParsePictureAtInstall(data), std::invalid_argument) << data;
    }
}

TEST(PictureAtInstallLayout, SetsTheDisplayMethodAndStretchAndKeepsThePosition) {
    // The options read back are tiled and stretched at once, so every named layout has to change
    // at least one of the two. Centre must clear both, and a layout that sets only its own option
    // would fail here.
    const LogonOptions readBack{1, true, true, "10", "20"};
    const struct {
        InstallLayout layout;
        int displayMethod;
        bool stretch;
    } cases[] = {
        {InstallLayout::AsTheLogonKeyHolds, 1, true},
        {InstallLayout::Centre, 0, false},
        {InstallLayout::Tile, 1, false},
        {InstallLayout::Stretch, 0, true},
    };
    for (const auto& c : cases) {
        const LogonOptions laidOut = LaidOutAs(c.layout, readBack);
        EXPECT_EQ(laidOut.displayMethod, c.displayMethod);
        EXPECT_EQ(laidOut.stretch, c.stretch);
        EXPECT_TRUE(laidOut.positionGiven);
        EXPECT_EQ(laidOut.originX, "10");
        EXPECT_EQ(laidOut.originY, "20");
    }
    // The read-back's "no method selected" tiles, as on the command line.
    EXPECT_EQ(LaidOutAs(InstallLayout::AsTheLogonKeyHolds, kDesignedLogonOptions).displayMethod,
              -1);
}

namespace {

// The apply at install time into the scratch folder as the install folder; the newer logon
// screens are given back at the end.
class TheApplyAtInstall : public TheCustomAction {
protected:
    // The key already holds Orvanel's bitmap, stretched and with a position, when the action
    // starts. A failed action can thus be told from a successful one, and a kept position from one
    // that was reset.
    TheApplyAtInstall() { ApplyOrvanel(); }
    // This runs before the base class deletes the logon values' record, which the restore still
    // needs. An exception leaving a destructor would end the whole test process, so a failed
    // cleanup is ignored.
    ~TheApplyAtInstall() override {
        try {
            RestoreMachine(ToWide(exe));
        } catch (const std::exception&) {
        }
    }
    // Builds the data in the form ParsePictureAtInstall expects, for example
    // "C:\scratch\|C:\p\a.jpg|tile", with the folder's final backslash before the first separator.
    std::wstring Data(const std::wstring& picture, const std::wstring& layout) const {
        return ToWide(folder_.Path()) + L"\\|" + picture + L"|" + layout;
    }
};

} // namespace

TEST_F(TheApplyAtInstall, ConvertsAJpegBesideTheInstalledProgramAndLaysItOut) {
    const std::wstring picture = ToWide(WindowsPath(TestImage("testorig.jpg")));
    for (const char* layout : {"tile", "stretch", "centre"}) {
        installer.customActionData = Data(picture, ToWide(layout));
        ::DeleteFileA(bitmap.c_str());
        EXPECT_EQ(RunApplyPicture(kInstall), static_cast<UINT>(ERROR_SUCCESS)) << layout;
        EXPECT_EQ(Logon("Wallpaper"), bitmap) << layout;
        // The bitmap was deleted before the action, so a first byte can come only from a file
        // written in this pass; for an empty file, at(0) throws and fails the test.
        EXPECT_EQ(ReadBytes(bitmap).at(0), 'B') << layout;
        // The pairs of TileWallpaper and WallpaperStyle are "1" and "0" for tile, "0" and "2" for
        // stretch, "0" and "0" for centre. Centre comes after stretch, so it also shows that the
        // earlier "2" is cleared.
        EXPECT_EQ(Logon("TileWallpaper"), std::string(layout) == "tile" ? "1" : "0") << layout;
        EXPECT_EQ(Logon("WallpaperStyle"), std::string(layout) == "stretch" ? "2" : "0") << layout;
        // The position the logon key held stays, as on the command line.
        EXPECT_EQ(Logon("WallpaperOriginX"), "10") << layout;
    }
    EXPECT_TRUE(installer.messages.empty());
}

TEST_F(TheApplyAtInstall, WithoutALayoutKeepsTheLogonKeysAndWritesABitmapPathAsGiven) {
    // The test creates no such file: a bitmap's path goes into the key without being converted or
    // copied. The expected "0" and "2" are those from the constructor's apply.
    installer.customActionData = Data(L"C:\\pictures\\corp.bmp", L"");
    EXPECT_EQ(RunApplyPicture(kInstall), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(Logon("Wallpaper"), "C:\\pictures\\corp.bmp");
    EXPECT_EQ(Logon("TileWallpaper"), "0");
    EXPECT_EQ(Logon("WallpaperStyle"), "2");
}

TEST_F(TheApplyAtInstall, FailsTheInstallAndAppliesNothingForAPictureThatIsNoJpeg) {
    const std::string broken = folder_.File("broken.jpg");
    // The extension sends the file to the JPEG conversion, where its content fails. The checks
    // below show that neither the key nor the earlier two-byte bitmap was touched by then.
    WriteBytes(broken, {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
    installer.customActionData = Data(ToWide(broken), L"centre");
    EXPECT_EQ(RunApplyPicture(kInstall), static_cast<UINT>(ERROR_INSTALL_FAILURE));
    ASSERT_EQ(installer.messages.size(), 1u);
    EXPECT_EQ(installer.messages[0].rfind(kErrorKind + "|Orvanel: [1]|", 0), 0u)
        << installer.messages[0];
    EXPECT_EQ(installer.openRecords, 0);
    EXPECT_EQ(Logon("Wallpaper"), bitmap);
    EXPECT_EQ(Logon("TileWallpaper"), "0");
    EXPECT_EQ(Logon("WallpaperStyle"), "2");
    EXPECT_EQ(ReadBytes(bitmap), (std::vector<unsigned char>{'B', 'M'}));
}

TEST_F(TheApplyAtInstall, FailsTheInstallAndAppliesNothingForAnUnknownLayout) {
    installer.customActionData = Data(ToWide(WindowsPath(TestImage("testorig.jpg"))), L"middle");
    EXPECT_EQ(RunApplyPicture(kInstall), static_cast<UINT>(ERROR_INSTALL_FAILURE));
    EXPECT_EQ(installer.messages,
              std::vector<std::string>{kErrorKind + "|Orvanel: [1]|LAYOUT is \"middle\": it must "
                                                    "be centre, tile or stretch"});
    EXPECT_EQ(Logon("TileWallpaper"), "0");
    EXPECT_EQ(Logon("WallpaperStyle"), "2");
    EXPECT_EQ(ReadBytes(bitmap), (std::vector<unsigned char>{'B', 'M'}));
}

// A failure after the classic values are written (here the newer logon screen's: a file where
// Orvanel's folder belongs) puts them back and keeps the earlier bitmap.
TEST_F(TheApplyAtInstall, FailsTheInstallAndPutsTheValuesBackWhenTheLogonScreenStepFails) {
    if (LogonScreenKindFor(RunningWindowsVersion()) == LogonScreenKind::ClassicOnly)
        GTEST_SKIP() << "no logon screen step on this Windows";
    const std::string ownFolder = CommonAppDataFolder() + "\\Orvanel";
    // Stops the test before it writes if this machine already has something of that name, since
    // the file made below is deleted again afterwards.
    ASSERT_FALSE(Exists(ownFolder));
    WriteBytes(ownFolder, {'x'});
    // The constructor's values, with TileWallpaper "0". The action is asked for tile, so it writes
    // "1" before the later step fails, and the comparison at the end proves the way back.
    const auto applied = LogonValues();
    installer.customActionData = Data(ToWide(WindowsPath(TestImage("testorig.jpg"))), L"tile");
    EXPECT_EQ(RunApplyPicture(kInstall), static_cast<UINT>(ERROR_INSTALL_FAILURE));
    ::DeleteFileA(ownFolder.c_str());
    ASSERT_EQ(installer.messages.size(), 1u);
    EXPECT_NE(installer.messages[0].find("フォルダー \"" + ownFolder + "\""), std::string::npos)
        << installer.messages[0];
    EXPECT_EQ(LogonValues(), applied);
    EXPECT_EQ(ReadBytes(bitmap), (std::vector<unsigned char>{'B', 'M'}));
}

// PICTURE is any path the command line takes: also one that the ANSI code page cannot spell.
TEST_F(TheApplyAtInstall, TakesAPicturePathOutsideTheAnsiCodePage) {
    // The two Hangul letters have no place in the Japanese ANSI code page, so a path that passed
    // through an ANSI string on its way would no longer name this folder.
    const std::wstring folder = ToWide(folder_.Path()) + L"\\\ud55c\uae00";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring picture = folder + L"\\logon.jpg";
    ASSERT_TRUE(
        ::CopyFileW(ToWide(WindowsPath(TestImage("testorig.jpg"))).c_str(), picture.c_str(), TRUE));
    installer.customActionData = Data(picture, L"tile");
    EXPECT_EQ(RunApplyPicture(kInstall), static_cast<UINT>(ERROR_SUCCESS));
    // front() is evaluated only when the expectation fails, and then there is a message to show.
    EXPECT_TRUE(installer.messages.empty()) << installer.messages.front();
    EXPECT_EQ(Logon("Wallpaper"), bitmap);
    EXPECT_EQ(Logon("TileWallpaper"), "1");
    ::DeleteFileW(picture.c_str());
    ::RemoveDirectoryW(folder.c_str());
}

namespace {

// The rollback and commit of both actions, with the install folder as their data.
class TheRollback : public TheApplyAtInstall {
protected:
    TheRollback() { ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanel\\LogonScreen"); }
    UINT RollBack() {
        // The rollback's data is the folder alone. A test may have left the longer form with
        // picture and layout here for the apply, so it is set anew on every call.
        installer.customActionData = ToWide(folder_.Path() + "\\");
        return RunPutMachineBack(kInstall);
    }
    static bool SavedStateExists() { return Exists(CommonAppDataFolder() + "\\Orvanel.Rollback"); }
    // What the uninstall and the apply change, as stored.
    struct Machine {
        std::map<std::string, RawValue> values;
        bool recorded, verb, logonScreen;
        std::vector<unsigned char> bitmap, settings;
        // A member added to Machine must be added here as well, or the rollback tests would pass
        // over a difference in it.
        bool operator==(const Machine& other) const {
            return values == other.values && recorded == other.recorded && verb == other.verb &&
                   logonScreen == other.logonScreen && bitmap == other.bitmap &&
                   settings == other.settings;
        }
    };
    // An absent file reads as no bytes, which makes it equal to an empty one. The files these
    // tests write have content, so their deletion still shows as a difference.
    Machine Now() const {
        return Machine{
            LogonValues(),
            LogonValuesRecorded(),
            AnyVerb(),
            KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanel\\LogonScreen", KEY_WOW64_64KEY),
            Exists(bitmap) ? ReadBytes(bitmap) : std::vector<unsigned char>(),
            Exists(settings) ? ReadBytes(settings) : std::vector<unsigned char>()};
    }
};

} // namespace

TEST_F(TheRollback, PutsBackWhatTheUninstallGaveBack) {
    const Machine installed = Now();
    installer.customActionData = ToWide(folder_.Path() + "\\");
    ASSERT_EQ(RunRestoreMachine(kInstall), static_cast<UINT>(ERROR_SUCCESS));
    // Without a change by the uninstall, the later comparison would prove nothing about the
    // rollback.
    ASSERT_FALSE(Now() == installed);
    EXPECT_TRUE(SavedStateExists());
    EXPECT_EQ(RollBack(), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_TRUE(Now() == installed);
    EXPECT_FALSE(SavedStateExists());
    EXPECT_TRUE(installer.messages.empty()) << installer.messages.front();
}

TEST_F(TheRollback, LeavesAloneWhatSomeoneChangedSinceTheAction) {
    installer.customActionData = ToWide(folder_.Path() + "\\");
    ASSERT_EQ(RunRestoreMachine(kInstall), static_cast<UINT>(ERROR_SUCCESS));
    // The uninstall had put the administrator's wallpaper back and deleted the settings file. Both
    // places now differ from what the action left, so the rollback has to keep its hands off them.
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\theirs.bmp");
    WriteBytes(settings, {'[', 'T', ']'});
    EXPECT_EQ(RollBack(), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(Logon("Wallpaper"), "C:\\theirs.bmp");
    EXPECT_EQ(ReadBytes(settings), (std::vector<unsigned char>{'[', 'T', ']'}));
    // What no one touched is back.
    EXPECT_EQ(Logon("TileWallpaper"), "0");
    // This is the telling value of the two: after the uninstall it was the administrator's "10",
    // so "2" can come only from the rollback, whereas TileWallpaper was "0" throughout.
    EXPECT_EQ(Logon("WallpaperStyle"), "2");
    EXPECT_TRUE(AnyVerb());
    EXPECT_EQ(ReadBytes(bitmap), (std::vector<unsigned char>{'B', 'M'}));
}

TEST_F(TheRollback, AfterTheCommitChangesNothing) {
    installer.customActionData = ToWide(folder_.Path() + "\\");
    ASSERT_EQ(RunRestoreMachine(kInstall), static_cast<UINT>(ERROR_SUCCESS));
    const Machine restored = Now();
    EXPECT_EQ(RunDropSavedMachine(kInstall), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_FALSE(SavedStateExists());
    // A rollback without a saved state is a success that does nothing, not an error.
    EXPECT_EQ(RollBack(), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_TRUE(Now() == restored);
}

TEST_F(TheRollback, PutsBackWhatTheApplyAtInstallChanged) {
    const Machine before = Now();
    installer.customActionData = Data(ToWide(WindowsPath(TestImage("testorig.jpg"))), L"tile");
    ASSERT_EQ(RunApplyPicture(kInstall), static_cast<UINT>(ERROR_SUCCESS));
    ASSERT_FALSE(Now() == before);
    EXPECT_EQ(RollBack(), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_TRUE(Now() == before);
    // The folder that the apply may have made for the newer logon screens must go too, which the
    // Machine comparison does not cover.
    EXPECT_FALSE(Exists(CommonAppDataFolder() + "\\Orvanel"));
    EXPECT_FALSE(SavedStateExists());
}

// A rollback after the action itself failed has no state of what it left: what it saved goes
// back, and what was there before it (here a file where Orvanel's folder belongs) stays.
TEST_F(TheRollback, AfterAFailedApplyPutsBackWhatWasSaved) {
    if (LogonScreenKindFor(RunningWindowsVersion()) == LogonScreenKind::ClassicOnly)
        GTEST_SKIP() << "no logon screen step on this Windows";
    const std::string ownFolder = CommonAppDataFolder() + "\\Orvanel";
    WriteBytes(ownFolder, {'x'});
    // Taken after the blocking file is written, but that file is no part of Machine, so its
    // content is checked separately below.
    const Machine before = Now();
    installer.customActionData = Data(ToWide(WindowsPath(TestImage("testorig.jpg"))), L"tile");
    EXPECT_EQ(RunApplyPicture(kInstall), static_cast<UINT>(ERROR_INSTALL_FAILURE));
    EXPECT_EQ(RollBack(), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(ReadBytes(ownFolder), (std::vector<unsigned char>{'x'}));
    ::DeleteFileA(ownFolder.c_str());
    EXPECT_FALSE(SavedStateExists());
}

// The saved state is read with every length checked: one cut short is reported and changes
// nothing; a file's state naming a copy that is no copy of its own is reported, and the places
// around it are still put back.
TEST_F(TheRollback, AMalformedSavedStateIsReported) {
    const std::string before = CommonAppDataFolder() + "\\Orvanel.Rollback\\before";
    const struct {
        const char* fault;
        // Edits the saved state's bytes after the uninstall has written them and before the
        // rollback reads them.
        std::function<void(std::vector<unsigned char>&)> spoil;
        bool othersBack;
    } cases[] = {
        {"cut short", [](std::vector<unsigned char>& bytes) { bytes.resize(bytes.size() - 3); },
         false},
        {"another copy's name",
         [](std::vector<unsigned char>& bytes) {
             // Changing one character, "copy0" to ".opy0", leaves every length as it was. The
             // state can therefore still be read to its end, and only the entry with the wrong
             // name is refused.
             const std::string copy = "copy0";
             const auto at = std::search(bytes.begin(), bytes.end(), copy.begin(), copy.end());
             ASSERT_NE(at, bytes.end());
             *at = '.';
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // The cases share the fixture, so the first one's message has to go, or the second would
        // find two where it expects one.
        installer = InstallerCalls{};
        installer.customActionData = ToWide(folder_.Path() + "\\");
        const auto installed = LogonValues();
        ASSERT_EQ(RunRestoreMachine(kInstall), static_cast<UINT>(ERROR_SUCCESS));
        const auto restored = LogonValues();
        std::vector<unsigned char> bytes = ReadBytes(before);
        c.spoil(bytes);
        WriteBytes(before, bytes);
        EXPECT_EQ(RollBack(), static_cast<UINT>(ERROR_INSTALL_FAILURE));
        ASSERT_EQ(installer.messages.size(), 1u);
        EXPECT_NE(installer.messages[0].find(before), std::string::npos) << installer.messages[0];
        // For the shortened state the administrator's values stay, WallpaperStyle "10". For the
        // wrong copy name the applied ones return, "2", although the action reports a failure.
        EXPECT_EQ(LogonValues(), c.othersBack ? installed : restored);
        // The next action drops what the rollback could not finish.
        ApplyOrvanel();
        // After the shortened state the verb is still off, so the toggle puts it on. Together with
        // the new files this gives the next case a full installation to save and restore.
        ToggleShellVerb();
        WriteBytes(bitmap, {'B', 'M'});
        WriteBytes(settings, {'[', 'F', ']'});
    }
}

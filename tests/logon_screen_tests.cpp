// Orvanel.exe applying pictures and removing them on the logon screen of the Windows that Wine
// reports: the settings in the 64-bit view, the pictures in the real System32 and the common
// application-data folder, and removal giving back the state found before.
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen_fixture.h"
#include "picture/jpeg_encoder.h"
#include "platform/ansi_path.h"
#include "platform/file_texts.h"
#include "platform/windows_version.h"
#include "support/bmp_making.h"
#include "support/dialog_answerer.h"
#include "support/immutable_flag.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"
#include "support/processes.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "support/window_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <thread>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Runs the built program against the real registry and file system and checks what it leaves
// behind. The fixture's kind says which logon screen the reported Windows has, and the tests skip
// or switch on it. Most follow one path: prepare an earlier state, take CurrentState, start the
// program with a picture, "/N" or a key press, then compare. CurrentState has to be taken after
// the preparation and before the first run, or removal would be measured against the wrong state.
// The classic Wallpaper value is checked apart from it, since it may change while CurrentState
// stays equal.
TEST(LogonScreenPrefix, ReportsTheWindowsItWasSetTo) {
    const char* expected = std::getenv("ORVANEL_EXPECTED_WINDOWS");
    if (!expected) GTEST_SKIP() << "not run for a particular version";
    const std::map<std::string, std::pair<unsigned long, unsigned long>> versions = {
        {"winxp", {5, 1}},
        {"win7", {6, 1}},
        {"win8", {6, 2}},
        {"win81", {6, 3}},
        {"win10", {10, 0}}};
    const WindowsVersion running = RunningWindowsVersion();
    // An unknown name has to stop the test here, because versions.at below would throw for it.
    ASSERT_TRUE(versions.count(expected)) << expected;
    EXPECT_EQ(running.major, versions.at(expected).first);
    EXPECT_EQ(running.minor, versions.at(expected).second);
    // With this variable unset the expectation is false, so a run under WOW64 has to set it to "1"
    // to pass.
    const char* wow64 = std::getenv("ORVANEL_EXPECTED_WOW64");
    EXPECT_EQ(UnderWow64(), wow64 && std::string(wow64) == "1");
}

// Checks the classic value first, as it is expected on every kind, then the settings and the
// picture of the kind at hand. The screen kinds differ in what is stored: nothing more, a
// re-encoded JPEG, or the photo's own bytes.
TEST_F(LogonScreen, AJpegReachesTheRunningWindowsLogonScreenBesidesTheClassicValues) {
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    // Set before the run so that the comparison afterwards can show the program neither removes,
    // changes nor adds to what this policy key holds.
    SetValue(kSystemPolicyKey, "DisableLogonBackgroundImage", Dword(1));
    SetClassicLayout(kStretched);
    Run(photo);
    EXPECT_NE(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), "<absent>");
    EXPECT_EQ(ValuesOf(kSystemPolicyKey), (Values{{"DisableLogonBackgroundImage", Dword(1)}}))
        << "the policy that hides the sign-in picture stays as it is";
    for (const auto& [key, values] : SettingsOf(kind, OwnPicture())) {
        EXPECT_EQ(ValuesOf(key), values) << key;
        // A 32-bit process that opens these keys without asking for the 64-bit view is redirected.
        // A key found in the 32-bit view would mean that the settings went where the logon screen
        // does not look.
        if (UnderWow64()) {
            EXPECT_FALSE(KeyExists(key, KEY_WOW64_32KEY)) << key;
        }
    }
    switch (kind) {
    case LogonScreenKind::ClassicOnly:
        EXPECT_FALSE(KeyExists(kLogonScreenRecordKey));
        EXPECT_FALSE(Exists(OwnFolder()));
        EXPECT_FALSE(Exists(OemPicture()));
        for (const char* key : {kOemBackgroundKey, kPolicyKey, kCspKey})
            EXPECT_FALSE(KeyExists(key));
        // Returns instead of breaking, because the checks after the switch expect a record key and
        // this kind leaves none.
        return;
    case LogonScreenKind::OemBackground: {
        const std::vector<unsigned char> picture = ReadBytes(OemPicture());
        EXPECT_LT(picture.size(), 256000u);
        EXPECT_TRUE(IsBaselineJpeg(picture));
        const RgbImage decoded = DecodedRgb(picture);
        // The stored picture has the size of the primary screen and not that of the photo, so the
        // program has scaled it.
        EXPECT_EQ(decoded.width, static_cast<std::uint32_t>(::GetSystemMetrics(SM_CXSCREEN)));
        EXPECT_EQ(decoded.height, static_cast<std::uint32_t>(::GetSystemMetrics(SM_CYSCREEN)));
        // The picture was found in the real System32 above. An oobe folder in the system directory
        // as this 32-bit process sees it would show that file system redirection had caught a
        // write.
        if (UnderWow64()) {
            char system[MAX_PATH];
            ::GetSystemDirectoryA(system, MAX_PATH); // SysWOW64 for this process
            EXPECT_FALSE(Exists(std::string(system) + "\\oobe"));
        }
        break;
    }
    case LogonScreenKind::LockScreenPolicy:
    case LogonScreenKind::PersonalizationCsp:
        // Equal bytes rule out decoding and encoding again, which would lose quality even at the
        // same size.
        EXPECT_EQ(ReadBytes(OwnPicture()), ReadBytes(photo)) << "a JPEG is copied as it is";
        break;
    }
    EXPECT_TRUE(KeyExists(kRecordKey));
    if (UnderWow64()) {
        EXPECT_FALSE(KeyExists(kRecordKey, KEY_WOW64_32KEY));
    }
}

TEST_F(LogonScreen, TheWindows7PictureCoversTheScreenAndStaysUnderTheLimit) {
    if (kind != LogonScreenKind::OemBackground) GTEST_SKIP() << "Windows 7 only";
    // Compares the ratio in whole numbers: 1024 x 768 gives 3072 on both sides. On another shape
    // the picture would be cropped differently and the marks would not be where the check looks
    // for them.
    ASSERT_EQ(::GetSystemMetrics(SM_CXSCREEN) * 3, ::GetSystemMetrics(SM_CYSCREEN) * 4)
        << "the marks are laid out for a 4:3 screen";
    SetClassicLayout(kStretched);
    // A large JPEG (decoded at a reduced scale) and a bitmap (read through GDI).
    const std::string jpeg = folder.File("marked.jpg");
    WriteBytes(jpeg, EncodeJpeg(MarkedPicture(1800), 95, ChromaSampling::Quarter));
    const std::string bitmap = folder.File("marked.bmp");
    WriteBytes(bitmap, BmpFileOf(MarkedPicture(300)));
    // There is no cleaning between the two runs, so the second also shows that an earlier picture
    // of Orvanel's is replaced.
    for (const std::string& picture : {jpeg, bitmap}) {
        Run(picture);
        const std::vector<unsigned char> written = ReadBytes(OemPicture());
        EXPECT_LT(written.size(), 256000u) << picture;
        EXPECT_TRUE(IsBaselineJpeg(written)) << picture;
        ExpectCoveredAsMarked(DecodedRgb(written), 24, 2);
    }
    // Noise compresses badly: the quality goes down until the picture fits.
    const std::string noise = folder.File("noise.bmp");
    WriteBytes(noise, BmpFileOf(NoisePicture(1024, 768)));
    Run(noise);
    const std::vector<unsigned char> written = ReadBytes(OemPicture());
    // The two bounds belong together. A fixed low quality would pass the upper one alone, while
    // the lower one, half the limit, fails if the quality is dropped much further than the noise
    // requires.
    EXPECT_LT(written.size(), 256000u);
    EXPECT_GT(written.size(), 128000u) << "the highest quality that fits, not just any";
    EXPECT_TRUE(IsBaselineJpeg(written));
}

// The expected file is made here with the same encoder from the same pixels. The bytes agree only
// if the program reads the bitmap without loss, keeps its size and encodes with the same quality
// and chroma sampling.
TEST_F(LogonScreen, ABitmapReachesTheLockScreenAsAFullColourJpegOfQuality95) {
    if (kind != LogonScreenKind::LockScreenPolicy && kind != LogonScreenKind::PersonalizationCsp) {
        GTEST_SKIP() << "Windows 8 and later only";
    }
    const RgbImage marked = MarkedPicture(120);
    const std::string bitmap = folder.File("marked.bmp");
    WriteBytes(bitmap, BmpFileOf(marked));
    SetClassicLayout(kStretched);
    Run(bitmap);
    EXPECT_EQ(ReadBytes(OwnPicture()), EncodeJpeg(marked, 95, ChromaSampling::Full));
    for (const auto& [key, values] : SettingsOf(kind, OwnPicture()))
        EXPECT_EQ(ValuesOf(key), values);
}

// Applies two pictures and removes once. Were the second apply to record the state it found,
// removal would bring back the first picture instead of the state before both. The pass from
// nothing also shows that folders made on the way are removed again.
TEST_F(LogonScreen, RemovalGivesBackTheEarlierStateByteForByte) {
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    const std::string bitmap = folder.File("second.bmp");
    WriteBytes(bitmap, BmpFileOf(MarkedPicture(90)));
    for (const bool earlierState : {false, true}) {
        SCOPED_TRACE(earlierState ? "with earlier values" : "from nothing");
        // Clears what the previous pass or an earlier test left, so that "from nothing" starts
        // without a record or folders.
        Clean();
        if (earlierState) PrepareEarlierState(kind);
        const MachineState before = CurrentState();
        Run(photo);
        Run(bitmap); // a second apply keeps the first one's record
        Run("/N");
        // The classic value is not given back: it stays present with empty text. A missing value
        // would read "<absent>" instead.
        EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), "");
        EXPECT_TRUE(CurrentState() == before);
        EXPECT_FALSE(Exists(OwnFolder()));
        EXPECT_FALSE(KeyExists(kLogonScreenRecordKey));
        if (!earlierState) {
            EXPECT_FALSE(Exists(OemFolder()));
            // Windows resolves the two ".." steps in the text of the path, so this names the
            // folder two levels up even when OemFolder itself is gone.
            EXPECT_FALSE(Exists(OemFolder() + "\\..\\..")) << "the oobe folder Orvanel made";
        }
    }
}

// Changes one thing between apply and removal, as another program or person might. Removal has to
// compare what is there now with what Orvanel wrote, leave the changed item, and still take away
// the rest of its own.
TEST_F(LogonScreen, RemovalLeavesAnAdministratorsLaterChangeAlone) {
    if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "nothing set on this Windows";
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    Run(photo);
    const std::vector<unsigned char> adminPicture = {0xFF, 0xD8, 'a',  'd', 'm',
                                                     'i',  'n',  0xFF, 0xD9};
    // What is changed depends on the kind: the picture file itself on Windows 7, and on the newer
    // ones the registry value that names the picture.
    switch (kind) {
    case LogonScreenKind::OemBackground: WriteBytes(OemPicture(), adminPicture); break;
    case LogonScreenKind::LockScreenPolicy:
        SetValue(kPolicyKey, "LockScreenImage", Text("C:\\admin.jpg"));
        break;
    case LogonScreenKind::PersonalizationCsp:
        SetValue(kCspKey, "LockScreenImagePath", Text("C:\\admin.jpg"));
        break;
    case LogonScreenKind::ClassicOnly: break;
    }
    Run("/N");
    switch (kind) {
    case LogonScreenKind::OemBackground:
        EXPECT_EQ(ReadBytes(OemPicture()), adminPicture);
        // Only the file was changed here, so the registry value is still the one Orvanel set and
        // is removed although the picture stays.
        EXPECT_FALSE(KeyExists(kOemBackgroundKey)) << "Orvanel's own value and key go";
        break;
    case LogonScreenKind::LockScreenPolicy:
        // The whole key is compared, so a value of Orvanel's left beside the administrator's would
        // fail as well.
        EXPECT_EQ(ValuesOf(kPolicyKey), (Values{{"LockScreenImage", Text("C:\\admin.jpg")}}));
        break;
    case LogonScreenKind::PersonalizationCsp:
        EXPECT_EQ(ValuesOf(kCspKey), (Values{{"LockScreenImagePath", Text("C:\\admin.jpg")}}));
        break;
    case LogonScreenKind::ClassicOnly: break;
    }
    EXPECT_FALSE(Exists(OwnFolder()));
    EXPECT_FALSE(KeyExists(kLogonScreenRecordKey));
}

// Carries the process to look for into the enumeration and the window found back out, through the
// callback's single parameter.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

// Returns TRUE to go on to the next window and FALSE to stop at the first match. Requiring a
// visible window with a menu passes over hidden helper windows and message boxes of the same
// process.
BOOL CALLBACK TakeMainWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !::IsWindowVisible(window) || !::GetMenu(window)) return TRUE;
    search.found = window;
    return FALSE;
}

// The main window of the process, once it shows one with its menu; null before.
HWND MainWindowOf(DWORD processId) {
    // The result is taken from found and not from EnumWindows, which returns FALSE also when the
    // callback stops at a match. The enumeration ends before the call returns, so a local variable
    // can hold the search.
    WindowSearch search{processId, nullptr};
    ::EnumWindows(TakeMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The picture is applied by a command-line run and taken off from the window of a separate copy.
// Removal therefore has to work from what is recorded on the machine, not from anything kept by
// the instance that applied it.
TEST_F(LogonScreen, F9InTheWindowTakesThePictureOffAsWell) {
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    // A copy of the program, so that its settings file stays in the scratch folder.
    const std::string exe = folder.File("Orvanel.exe");
    std::filesystem::copy_file(kExe, exe);
    PrepareEarlierState(kind);
    const MachineState before = CurrentState();
    Run(photo);
    // Declared outside the callback so that it can be joined after the program has ended.
    std::thread user;
    EXPECT_EQ(RunProgram("\"" + exe + "\"",
                         [&](DWORD processId) {
                             // The keys are sent from a second thread because RunProgram is still
                             // waiting for the program to exit. The process id is captured by
                             // value, as the callback's parameter is gone once the callback
                             // returns.
                             user = std::thread([processId] {
                                 HWND window = nullptr;
                                 // The condition stores the handle and tests it in one step. The
                                 // two messages are then posted to the same window, which receives
                                 // them in that order, so F9 comes before the request to close.
                                 if (!WaitUntil([&] { return (window = MainWindowOf(processId)); },
                                                20000)) {
                                     return;
                                 }
                                 ::PostMessageA(window, WM_KEYDOWN, VK_F9, 1);
                                 ::PostMessageA(window, WM_CLOSE, 0, 0);
                             });
                         }),
              0u);
    user.join();
    EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), "");
    EXPECT_TRUE(CurrentState() == before);
    EXPECT_FALSE(Exists(OwnFolder()));
}

TEST_F(LogonScreen, APathNamingNoPictureTakesOrvanelsPictureOff) {
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    const std::string bad = folder.File("not a picture.bmp");
    // Begins like a bitmap but ends after five bytes, short of the 14-byte file header, so the
    // extension and the first letters alone must not count as a picture.
    WriteBytes(bad, {'B', 'M', 'n', 'o', 't'});
    for (const std::string& path : {bad, std::string("C:\\no such picture.bmp")}) {
        PrepareEarlierState(kind);
        const MachineState before = CurrentState();
        // Without this first apply there would be nothing to take off, and the comparison with the
        // earlier state would prove nothing.
        Run(photo);
        Run(path); // the classic values take any path, without an error
        EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), path);
        EXPECT_TRUE(CurrentState() == before) << path;
        EXPECT_FALSE(Exists(OwnFolder())) << path;
        Clean();
    }
}

// The logon desktop of Windows 2000, XP and 2003 opens the value as SYSTEM: a device or pipe path,
// whatever its extension, ends with the file-open text and exit code 1 before anything is written.
TEST_F(LogonScreen, DeviceAndPipePathsAreRefusedBeforeAnyValueIsWritten) {
    // The list mixes both kinds of slash, pipes reached through a server name, and device names
    // alone, with an extension and inside a folder. A check of the prefix or of the whole name
    // alone would let some through.
    for (const char* path :
         {"\\\\.\\pipe\\x", "//./pipe/x", "\\\\?\\GLOBALROOT\\Device\\NamedPipe\\x",
          "\\\\localhost\\pipe\\x", "\\\\localhost\\pipe\\x.jpg", "NUL", "CON", "COM1", "CONIN$",
          "C:\\pics\\COM1.bmp"}) {
        SCOPED_TRACE(path);
        PrepareEarlierState(kind);
        // A known text in the value makes a write visible, even one made and then undone wrongly.
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        const MachineState before = CurrentState();
        const auto [text, exitCode] = RunFailing(path);
        EXPECT_EQ(exitCode, 1u);
        // Drops the first line of the message. Without a line break find gives npos, which wraps
        // to 0 when 1 is added, so the whole text is compared.
        EXPECT_EQ(text.substr(text.find('\n') + 1),
                  CannotOpenText(ToWide(path), ERROR_INVALID_NAME) + ".");
        EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), "C:\\before.bmp");
        EXPECT_TRUE(CurrentState() == before);
        EXPECT_FALSE(Exists(OwnFolder()));
        Clean();
    }
}

// A small BMP declaring 32768 x 43692 pixels (at 24 bits 2^32 + 131072 bytes, which 32-bit sizes
// wrap to 131072): the newer logon screens fail with the out-of-resources error after the classic
// values, and nothing of theirs is written.
TEST_F(LogonScreen, ABitmapTooLargeToHoldFailsWithTheOutOfResourcesError) {
    const std::string huge = folder.File("huge.bmp");
    // At 1 bit the rows take 4096 bytes each, 178962432 in all, which fits in 32 bits. That file
    // passes the limit only when counted at three bytes a pixel, so the two depths reach the error
    // from different declared sizes.
    for (const int bits : {1, 24}) {
        SCOPED_TRACE(bits);
        WriteBytes(huge, BmpHeaderOnly(32768, 43692, bits, 0, bits == 1 ? 2 : 0));
        PrepareEarlierState(kind);
        const MachineState before = CurrentState();
        const std::string wallpaper = StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper");
        // The answerer needs the process id, so it is made in the callback, but it is owned out
        // here because its text is read after the program has ended.
        std::unique_ptr<DialogAnswerer> answerer;
        const DWORD exitCode =
            RunProgram("\"" + kExe + "\" \"" + huge + "\"", [&](DWORD processId) {
                answerer =
                    std::make_unique<DialogAnswerer>("アプリケーション エラー", IDOK, processId);
            });
        // Where only the classic values exist the path is stored without the picture being held in
        // memory, so the same file succeeds.
        if (kind == LogonScreenKind::ClassicOnly) {
            EXPECT_EQ(exitCode, 0u) << "the classic values take any path";
            EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), huge);
        } else {
            EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), wallpaper)
                << "the failed apply puts the classic values back";
            EXPECT_EQ(exitCode, 1u);
            ASSERT_TRUE(answerer->WaitAnswered(1000)) << "no error box";
            const std::string text = answerer->Text();
            EXPECT_EQ(text.substr(text.find('\n') + 1), "システム リソースが足りません.") << text;
        }
        EXPECT_TRUE(CurrentState() == before);
        EXPECT_FALSE(Exists(OwnFolder()));
        Clean();
    }
}

// A JPEG whose decoding libjpeg cannot hold, given to a copy of the program beside an earlier
// converted bitmap: the out-of-resources error before anything is written, on every logon
// screen; the bitmap, the folder beside the program, the machine and the logon values stay.
TEST_F(LogonScreen, AJpegWhoseDecodingCannotBeHeldFailsWithTheOutOfResourcesError) {
    // A folder of its own lets the listing below be compared exactly.
    const std::string app = folder.File("app");
    ASSERT_TRUE(::CreateDirectoryA(app.c_str(), nullptr));
    const std::string exe = app + "\\Orvanel.exe";
    ASSERT_TRUE(::CopyFileA(kExe.c_str(), exe.c_str(), FALSE));
    const Bytes earlierBitmap = {'B', 'M', 'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    // The converted bitmap takes the program's name with another extension, so this is the file a
    // successful conversion would replace. Its content only has to be recognisable.
    WriteBytes(app + "\\Orvanel.bmp", earlierBitmap);
    const std::string picture = folder.File("huge.jpg");
    WriteBytes(picture, DecodingTooLargeToHold());
    PrepareEarlierState(kind);
    const MachineState before = CurrentState();
    const std::string wallpaper = StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper");

    const auto [text, exitCode] = RunFailing(picture, exe);
    EXPECT_EQ(exitCode, 1u);
    EXPECT_EQ(text.substr(text.find('\n') + 1), "システム リソースが足りません.") << text;
    EXPECT_EQ(ReadBytes(app + "\\Orvanel.bmp"), earlierBitmap);
    // The exact listing also catches a temporary or half-written file left beside the program.
    EXPECT_EQ(FilesIn(app), (std::vector<std::string>{"Orvanel.bmp", "Orvanel.exe"}));
    EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), wallpaper);
    EXPECT_TRUE(CurrentState() == before);
    EXPECT_FALSE(Exists(OwnFolder()));
}

// The five classic values and the converted bitmap beside the suite's program, as stored.
struct ClassicState {
    std::optional<Values> values;
    // Empty when there is no such file, which keeps a missing bitmap apart from one of zero bytes.
    std::optional<std::vector<unsigned char>> bitmap;
    bool operator==(const ClassicState& other) const {
        return values == other.values && bitmap == other.bitmap;
    }
};
ClassicState CurrentClassicState() {
    ClassicState state;
    state.values = AllValues(HKEY_USERS, kLogonDesktopKey);
    // Cuts the four characters of ".exe", so Orvanel.exe gives Orvanel.bmp in the same folder.
    const std::string bitmap = kExe.substr(0, kExe.size() - 4) + ".bmp";
    if (Exists(bitmap)) state.bitmap = ReadBytes(bitmap);
    return state;
}

// A step of the logon screen that fails after the classic values are written puts them back and
// keeps the earlier converted bitmap: on the first apply (a file where Orvanel's folder belongs)
// and over an earlier one (Orvanel's picture cannot be replaced).
TEST_F(LogonScreen, AFailureAfterTheClassicValuesPutsThemAndTheBitmapBack) {
    if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "nothing set on this Windows";
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    const std::string other = folder.File("other.jpg");
    std::filesystem::copy_file(TestImage("testimgari.jpg"), other);
    {
        SCOPED_TRACE("the first apply");
        // A file under the folder's name keeps the folder from being created. It is deleted at the
        // end of this block, or the successful apply in the next one could not make its folder.
        WriteBytes(OwnFolder(), {'x'});
        SetClassicLayout(kStretched);
        const ClassicState classic = CurrentClassicState();
        const MachineState before = CurrentState();
        const auto [text, exitCode] = RunFailing(photo);
        EXPECT_EQ(exitCode, 1u);
        EXPECT_NE(text.find("\nフォルダー \"" + OwnFolder() + "\" は"), std::string::npos) << text;
        EXPECT_TRUE(CurrentClassicState() == classic);
        EXPECT_FALSE(KeyExists("SOFTWARE\\Orvanel\\LogonDesktop"))
            << "nothing is recorded of values Orvanel did not change";
        EXPECT_TRUE(CurrentState() == before) << "no setting names a picture that is not there";
        ::DeleteFileA(OwnFolder().c_str());
    }
    {
        SCOPED_TRACE("over an earlier apply");
        Run(photo);
        // Changes the layout after the successful apply, so the values now differ from those it
        // wrote. The failing run has to put back what it found at its own start, not an older
        // recorded state.
        SetClassicLayout(ClassicLayout{true, false, std::make_pair("5", "6")});
        const ClassicState classic = CurrentClassicState();
        // Lives to the end of the block, so the picture is held in place during the failing run
        // and the comparison.
        const ImmutableFlag stuck(OwnPicture());
        const auto [text, exitCode] = RunFailing(other);
        EXPECT_EQ(exitCode, 1u);
        EXPECT_NE(text.find(OwnPicture()), std::string::npos) << text;
        EXPECT_TRUE(CurrentClassicState() == classic);
    }
}

} // namespace

// The settings file on real files under Wine: defaults, integer and folder rules, long keys,
// the keys written and their order, and files the system refuses to write.
#include "platform/ansi_path.h"
#include "settings/settings_file.h"

#include "platform/errors.h"
#include "platform/handles.h"
#include "support/immutable_flag.h"
#include "support/import_hook.h"
#include "support/processes.h"
#include "support/test_files.h"
#include "support/window_watcher.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace orvanel {

bool operator==(const WindowSettings& a, const WindowSettings& b) {
    return a.bounds.left == b.bounds.left && a.bounds.top == b.bounds.top &&
           a.bounds.width == b.bounds.width && a.bounds.height == b.bounds.height &&
           a.initialDir == b.initialDir && a.statusBarVisible == b.statusBarVisible;
}

void PrintTo(const WindowSettings& s, std::ostream* out) {
    *out << "{" << s.bounds.left << ", " << s.bounds.top << ", " << s.bounds.width << " x "
         << s.bounds.height << ", \"" << ToAnsiLossy(s.initialDir) << "\", status bar "
         << (s.statusBarVisible ? "visible" : "hidden") << "}";
}

} // namespace orvanel

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The main window as designed.
const WindowSettings kDesigned{{290, 107, 404, 260}, ToWide(""), true};
// Defaults unlike anything the files below hold, so that a fallback shows.
const WindowSettings kOther{{11, 22, 33, 44}, ToWide("D:\\Start"), false};

// The text goes in byte for byte, so callers spell out each \r\n themselves.
void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string FileText(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The file's non-empty lines without their line breaks.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    // Splits at \n and drops one \r before it, so "[Form]\r\n\r\nLeft=1\r\n" gives "[Form]" and
    // "Left=1". Blank lines between sections therefore do not affect the comparisons.
    std::istringstream in(FileText(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// True for a folder as well; any failure to get the attributes counts as absent.
bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(SettingsFilePath, IsTheExecutablesPathWithTheExtensionINI) {
    const std::wstring path = SettingsFilePath();
    const std::wstring name = L"\\settings_tests.INI";
    ASSERT_GT(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    EXPECT_EQ(path.substr(1, 2), L":\\");
}

TEST(SettingsRead, WithoutAFileGivesTheDefaultsAndCreatesNothing) {
    ScratchFolder folder;
    EXPECT_EQ(ReadSettings(ToWide(folder.File("X.INI")), kDesigned), kDesigned);
    EXPECT_EQ(ReadSettings(ToWide(folder.File("missing\\X.INI")), kOther), kOther);
    EXPECT_FALSE(Exists(folder.File("X.INI")));
}

struct FileCase {
    const char* label;
    std::string text;
    WindowSettings expected;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.label;
}

class SettingsFileText : public testing::TestWithParam<FileCase> {};

TEST_P(SettingsFileText, ReadsEachKeyOrKeepsItsDefault) {
    ScratchFolder folder;
    WriteText(folder.File("X.INI"), GetParam().text);
    EXPECT_EQ(ReadSettings(ToWide(folder.File("X.INI")), kOther), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileText,
    testing::Values(
        FileCase{"every key",
                 "[Form]\r\nLeft=-5\r\nTop=$1F\r\nWidth=0x1F\r\nHeight=  +12\r\n"
                 "[File]\r\nOpenPictureDialog1.InitialDir=C:\\Pics\r\n[Option]\r\nStatusBar=1\r\n",
                 {-5, 31, 31, 12, ToWide("C:\\Pics"), true}},
        FileCase{"junk and overflow",
                 "[Form]\r\nLeft=12abc\r\nTop=2147483648\r\nWidth=\r\nHeight=$FFFFFFFF\r\n"
                 "[Option]\r\nStatusBar=on\r\n",
                 {11, 22, 33, -1, ToWide("D:\\Start"), false}},
        FileCase{"range ends",
                 "[Form]\r\nLeft=-2147483648\r\nTop=2147483647\r\n",
                 {INT_MIN, INT_MAX, 33, 44, ToWide("D:\\Start"), false}},
        FileCase{"keys of another section",
                 "[Window]\r\nLeft=1\r\nOpenPictureDialog1.InitialDir=C:\\\r\n[Form]\r\nTop=2\r\n",
                 {11, 2, 33, 44, ToWide("D:\\Start"), false}},
        FileCase{"empty folder",
                 "[File]\r\nOpenPictureDialog1.InitialDir=\r\n",
                 {11, 22, 33, 44, ToWide(""), false}},
        FileCase{"folder with a trailing backslash",
                 "[File]\r\nOpenPictureDialog1.InitialDir=C:\\Pics\\\r\n",
                 {11, 22, 33, 44, ToWide("C:\\Pics"), false}},
        FileCase{"drive root",
                 "[File]\r\nOpenPictureDialog1.InitialDir=C:\\\r\n",
                 {11, 22, 33, 44, ToWide("C:\\"), false}},
        // 表 is 0x95 0x5C: the trail byte is not a backslash to drop.
        FileCase{"double-byte folder",
                 "[File]\r\nOpenPictureDialog1.InitialDir=C:\\表\r\n",
                 {11, 22, 33, 44, ToWide("C:\\表"), false}},
        FileCase{"double-byte folder with a trailing backslash",
                 "[File]\r\nOpenPictureDialog1.InitialDir=C:\\表\\\r\n",
                 {11, 22, 33, 44, ToWide("C:\\表"), false}}));

// nullopt: the key keeps its default.
struct StatusBarCase {
    const char* text;
    std::optional<bool> visible;
};

void PrintTo(const StatusBarCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class StatusBarKey : public testing::TestWithParam<StatusBarCase> {};

TEST_P(StatusBarKey, ZeroHidesAnyOtherIntegerShowsAndAnythingElseKeepsTheDefault) {
    ScratchFolder folder;
    WriteText(folder.File("X.INI"),
              std::string("[Option]\r\nStatusBar=") + GetParam().text + "\r\n");
    for (const bool byDefault : {false, true}) {
        WindowSettings defaults = kDesigned;
        defaults.statusBarVisible = byDefault;
        EXPECT_EQ(ReadSettings(ToWide(folder.File("X.INI")), defaults).statusBarVisible,
                  GetParam().visible.value_or(byDefault))
            << "default " << byDefault;
    }
}

// The text goes through the integer rules first: "0x10" is 16 and shows the bar, while "1.0" and
// 99999999999, which is beyond 32 bits, are no integers and leave the default.
INSTANTIATE_TEST_SUITE_P(Values, StatusBarKey,
                         testing::Values(StatusBarCase{"0", false}, StatusBarCase{"1", true},
                                         StatusBarCase{"5", true}, StatusBarCase{"-1", true},
                                         StatusBarCase{"$0", false}, StatusBarCase{"0x10", true},
                                         StatusBarCase{"junk", std::nullopt},
                                         StatusBarCase{"", std::nullopt},
                                         StatusBarCase{"1.0", std::nullopt},
                                         StatusBarCase{"99999999999", std::nullopt}));

struct LongFolderCase {
    const char* label;
    // What the file holds after the equals sign; the next field is what ReadSettings must make of
    // it.
    std::string stored;
    std::string read;
};

void PrintTo(const LongFolderCase& c, std::ostream* out) {
    *out << c.label;
}

// The length includes the three bytes of C:\, so 2047 gives 2044 letters. The argument must be at
// least 3, or the subtraction wraps around.
std::string FolderOfLength(std::size_t bytes) {
    return "C:\\" + std::string(bytes - 3, 'p');
}

// Counts repetitions, not bytes: a double-byte character repeated 1500 times takes 3000 bytes.
std::string Repeated(const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

class LongFolder : public testing::TestWithParam<LongFolderCase> {};

TEST_P(LongFolder, IsReadUpTo2047Bytes) {
    ScratchFolder folder;
    WriteText(folder.File("X.INI"),
              "[File]\r\nOpenPictureDialog1.InitialDir=" + GetParam().stored + "\r\n");
    EXPECT_EQ(ReadSettings(ToWide(folder.File("X.INI")), kOther).initialDir,
              ToWide(GetParam().read));
}

// 2047 bytes come back whole; from 2048 on, the tail is cut without an error. The 1023 double-byte
// characters take 2046 bytes, one less than the limit, because the last free byte cannot hold a
// whole character.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LongFolder,
    testing::Values(LongFolderCase{"2047 bytes", FolderOfLength(2047), FolderOfLength(2047)},
                    LongFolderCase{"2048 bytes", FolderOfLength(2048), FolderOfLength(2047)},
                    LongFolderCase{"5000 bytes", FolderOfLength(5000), FolderOfLength(2047)},
                    // 1500 double-byte characters: the 1024th would not fit whole, and no half
                    // of it (nor any other stray byte) follows the 1023 that do.
                    LongFolderCase{"1500 double-byte characters", Repeated("表", 1500),
                                   Repeated("表", 1023)}));

TEST(LongInteger, IsReadFromItsFirst2047Bytes) {
    ScratchFolder folder;
    // Whole, "0...07junk" is no number; its first 2047 bytes are the digits up to the 7.
    WriteText(folder.File("X.INI"), "[Form]\r\nLeft=" + std::string(2046, '0') + "7junk\r\n");
    EXPECT_EQ(ReadSettings(ToWide(folder.File("X.INI")), kOther).bounds.left, 7);
}

TEST(SettingsWrite, FirstWriteCreatesTheFileWithTheSixKeysInOrder) {
    ScratchFolder folder;
    WriteSettings(ToWide(folder.File("X.INI")), {-7, 0, 1024, INT_MIN, ToWide("C:\\表"), false});
    EXPECT_EQ(Lines(folder.File("X.INI")),
              (std::vector<std::string>{
                  "[Form]", "Left=-7", "Top=0", "Width=1024", "Height=-2147483648", "[File]",
                  "OpenPictureDialog1.InitialDir=C:\\表", "[Option]", "StatusBar=0"}));
}

TEST(SettingsWrite, ReplacesEarlierValuesKeepsOtherKeysAndReadsBack) {
    ScratchFolder folder;
    const std::string path = folder.File("X.INI");
    WriteText(path, "[Form]\r\nLeft=1\r\nMaximized=1\r\n[Other]\r\nName=x\r\n");
    WriteSettings(ToWide(path), {{-100, 200, 300, 400}, ToWide("C:\\Old"), false});
    const WindowSettings latest{{100, -200, 640, 480}, ToWide(""), true};
    WriteSettings(ToWide(path), latest);

    EXPECT_EQ(ReadSettings(ToWide(path), kOther), latest);
    const auto lines = Lines(path);
    for (const char* line :
         {"Left=100", "Top=-200", "Width=640", "Height=480",
          "OpenPictureDialog1.InitialDir=", "StatusBar=1", "Maximized=1", "[Other]", "Name=x"}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
    EXPECT_EQ(lines.size(), 12u);
}

// A folder the ANSI code page lacks ("사진" on 932 and 1252) makes the file UTF-16 with the same
// sections and keys, read back exactly, and other keys stay; a folder it holds again makes the
// file what the ANSI profile functions write, byte for byte.
TEST(SettingsWrite, AFolderOutsideTheCodePageIsKeptInUtf16UntilTheCodePageHoldsItAgain) {
    ScratchFolder folder;
    const std::string path = folder.File("X.INI");
    WriteText(path, "[Other]\r\nName=\x95\x5C\r\n"); // 表 in the ANSI code page
    const WindowSettings outside{1, 2, 3, 4, L"C:\\\uc0ac\uc9c4", true};
    WriteSettings(ToWide(path), outside);

    EXPECT_EQ(ReadSettings(ToWide(path), kOther), outside);
    const std::wstring text = ReadUtf16Text(ToWide(path));
    for (const wchar_t* line : {L"[Form]\r\nLeft=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\n",
                                L"[File]\r\nOpenPictureDialog1.InitialDir=C:\\\uc0ac\uc9c4\r\n",
                                L"[Option]\r\nStatusBar=1\r\n", L"[Other]\r\nName=\u8868\r\n"}) {
        EXPECT_NE(text.find(line), std::wstring::npos) << ToAnsiLossy(line);
    }

    WriteSettings(ToWide(path), {5, 6, 7, 8, ToWide("C:\\表"), false});
    EXPECT_EQ(FileText(path), "[Other]\r\nName=表\r\n"
                              "[Form]\r\nLeft=5\r\nTop=6\r\nWidth=7\r\nHeight=8\r\n"
                              "[File]\r\nOpenPictureDialog1.InitialDir=C:\\表\r\n"
                              "[Option]\r\nStatusBar=0\r\n");
}

// A folder outside the code page in a settings file that is UTF-16 already is read exactly, up to
// 2047 UTF-16 units.
TEST(SettingsRead, ReadsAUtf16FileExactly) {
    ScratchFolder folder;
    const std::wstring text = L"[File]\r\nOpenPictureDialog1.InitialDir=C:\\caf\u00e9\\" +
                              std::wstring(3000, L'\uc0ac') + L"\r\n[Form]\r\nLeft=-9\r\n";
    WriteUtf16Text(ToWide(folder.File("X.INI")), text);
    const WindowSettings read = ReadSettings(ToWide(folder.File("X.INI")), kOther);
    EXPECT_EQ(read.initialDir,
              (L"C:\\caf\u00e9\\" + std::wstring(3000, L'\uc0ac')).substr(0, 2047));
    EXPECT_EQ(read.bounds.left, -9);
}

const char kStored[] = "[Form]\r\nLeft=10\r\nTop=20\r\nWidth=30\r\nHeight=40\r\n"
                       "[File]\r\nOpenPictureDialog1.InitialDir=C:\\Old\r\n"
                       "[Option]\r\nStatusBar=1\r\n";
const WindowSettings kStoredSettings{{10, 20, 30, 40}, ToWide("C:\\Old"), true};

// The system opens the file for writing at every key, so an immutable file or folder refuses the
// first key already.
struct RefusalCase {
    const char* label;
    bool folderImmutable; // else the stored file is
};

const WindowSettings kWanted{{1, 2, 3, 4}, ToWide("C:\\New"), false};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.label;
}

class RefusedSettingsWrite : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedSettingsWrite, RaisesTheCannotWriteTextAndLosesNothingStored) {
    ScratchFolder folder;
    const std::string path = folder.File("X.INI");
    const bool fileExists = !GetParam().folderImmutable;
    if (fileExists) WriteText(path, kStored);
    {
        const ImmutableFlag immutable(fileExists ? path : folder.Path());
        for (int attempt = 1; attempt <= 2; ++attempt) {
            try {
                WriteSettings(ToWide(path), kWanted);
                ADD_FAILURE() << "attempt " << attempt << " wrote the file";
            } catch (const Error& error) {
                EXPECT_EQ(KindName(error.Kind()), "SettingsFileError");
                EXPECT_EQ(std::string(error.what()), path + " に書き込めません");
            }
        }
        if (fileExists) {
            EXPECT_EQ(FileText(path), kStored);
            // Reading gives what is stored, not the refused values.
            EXPECT_EQ(ReadSettings(ToWide(path), kOther), kStoredSettings);
        } else {
            EXPECT_FALSE(Exists(path));
        }
    }
    WriteSettings(ToWide(path), kWanted);
    EXPECT_EQ(ReadSettings(ToWide(path), kOther), kWanted);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, RefusedSettingsWrite,
                         testing::Values(RefusalCase{"folder immutable, no file yet", true},
                                         RefusalCase{"file immutable", false}));

// Uses the same obstacles as the tests above, but looks at the folder's contents instead of the
// message.
class SettingsWriteLeftovers : public testing::TestWithParam<RefusalCase> {};

TEST_P(SettingsWriteLeftovers, LeaveNoOtherFileBesideTheSettingsFile) {
    ScratchFolder folder;
    const std::string path = folder.File("X.INI");
    const bool fileExists = !GetParam().folderImmutable;
    if (fileExists) WriteText(path, kStored);
    {
        const ImmutableFlag immutable(fileExists ? path : folder.Path());
        EXPECT_THROW(WriteSettings(ToWide(path), kWanted), Error);
        EXPECT_EQ(FilesIn(folder.Path()),
                  fileExists ? std::vector<std::string>{"X.INI"} : std::vector<std::string>{});
    }
    WriteSettings(ToWide(path), kWanted);
    WriteSettings(ToWide(path), kStoredSettings);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"X.INI"});
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SettingsWriteLeftovers,
                         testing::Values(RefusalCase{"folder immutable, no file yet", true},
                                         RefusalCase{"file immutable", false}));

TEST(SettingsWrite, KeepsTheHiddenAndSystemAttributes) {
    ScratchFolder folder;
    const std::string path = folder.File("X.INI");
    WriteText(path, kStored);
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), kKept));
    ASSERT_EQ(::GetFileAttributesA(path.c_str()) & kKept, kKept);
    WriteSettings(ToWide(path), kWanted);
    EXPECT_EQ(::GetFileAttributesA(path.c_str()) & kKept, kKept);
    EXPECT_EQ(ReadSettings(ToWide(path), kOther), kWanted);
}

// Settings files the system refuses to write, made without the immutable flag.
struct UnwritableCase {
    const char* label;
    // Puts the obstacle at the path, where nothing exists yet. It is a plain function pointer, so
    // the lambdas in the table cannot capture anything.
    void (*make)(const std::string& path);
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.label;
}

class UnwritableSettingsFile : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableSettingsFile, RaisesTheCannotWriteTextAndStaysAsItWas) {
    ScratchFolder folder;
    const std::string path = folder.File("X.INI");
    GetParam().make(path);
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    try {
        WriteSettings(ToWide(path), kWanted);
        ADD_FAILURE() << "wrote the file";
    } catch (const Error& error) {
        EXPECT_EQ(KindName(error.Kind()), "SettingsFileError");
        EXPECT_EQ(std::string(error.what()), path + " に書き込めません");
    }
    EXPECT_EQ(::GetFileAttributesA(path.c_str()), attributes);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"X.INI"});
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        EXPECT_EQ(FileText(path), kStored);
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, UnwritableSettingsFile,
    testing::Values(UnwritableCase{"read-only",
                                   [](const std::string& path) {
                                       WriteText(path, kStored);
                                       ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
                                   }},
                    UnwritableCase{"a folder", [](const std::string& path) {
                                       ::CreateDirectoryA(path.c_str(), nullptr);
                                   }}));

// The randomness the temporary file's name is made of, fixed, so that a test knows the name.
BOOL WINAPI FixedRandom(HCRYPTPROV, DWORD size, BYTE* bytes) {
    // Fills as many bytes as the caller asks for and reports success, as CryptGenRandom would.
    std::fill(bytes, bytes + size, BYTE{0xA5});
    return TRUE;
}

// The sixteen digits are eight bytes of 0xA5 in lower-case hexadecimal, between the settings
// file's name and ".tmp". If the naming in WriteSettings changes, this must follow, or the planted
// entry is not in its way.
const char kFixedName[] = "X.INI.a5a5a5a5a5a5a5a5.tmp";

// Makes a host symbolic link at link to target (which need not exist), and waits until it is
// made: Wine lists no link to a missing file, so the shell leaves a mark beside the target.
void PlantLink(const std::string& target, const std::string& link) {
    // Beside the target and not the link, so the settings folder holds nothing but the settings
    // file and what was planted.
    const std::string mark = target + ".linked";
    // The shell belongs to the host, so each path goes through HostPath first. The && makes the
    // mark only after ln has succeeded, so the mark proves that the link exists.
    ASSERT_TRUE(StartHostProgram("/bin/sh -c \"ln -s '" + HostPath(target) + "' '" +
                                 HostPath(link) + "' && touch '" + HostPath(mark) + "'\""));
    // Starting the program does not wait for its end, hence the polling for the mark.
    ASSERT_TRUE(WaitUntil([&] { return Exists(mark); }));
}

enum class Planted { LinkToAFile, LinkToNoFile, FileHeldOpen };

struct PlantedCase {
    const char* label;
    Planted planted;
};

void PrintTo(const PlantedCase& c, std::ostream* out) {
    *out << c.label;
}

class NameTaken : public testing::TestWithParam<PlantedCase> {};

// Someone who knew the temporary file's name put something there first: it is neither written
// through nor removed, and the settings file keeps what it held.
TEST_P(NameTaken, IsRefusedAndLeftAsItWas) {
    ScratchFolder folder;
    ScratchFolder elsewhere;
    const std::string path = folder.File("X.INI");
    WriteText(path, kStored);
    const std::string victim = elsewhere.File("victim.txt");
    const std::string planted = folder.File(kFixedName);
    CloseHandleOnExit held;
    if (GetParam().planted == Planted::FileHeldOpen) {
        // Held open, as its writer would: a file of the name that no one holds is a stale copy.
        WriteText(planted, "someone else's");
        held.Reset(::CreateFileA(planted.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
    } else {
        if (GetParam().planted == Planted::LinkToAFile) WriteText(victim, "someone else's");
        PlantLink(victim, planted);
    }
    const ImportHook fixed("advapi32.dll", "CryptGenRandom", reinterpret_cast<void*>(&FixedRandom));
    try {
        WriteSettings(ToWide(path), kWanted);
        ADD_FAILURE() << "wrote the settings through the taken name";
    } catch (const Error& error) {
        EXPECT_EQ(KindName(error.Kind()), "SettingsFileError");
        EXPECT_EQ(std::string(error.what()), path + " に書き込めません");
    }
    EXPECT_EQ(FileText(path), kStored);
    if (GetParam().planted == Planted::LinkToNoFile) {
        EXPECT_FALSE(Exists(victim));
        WriteText(victim, "made later");
    }
    // What was planted is still there: the file, or the link leading to the target.
    EXPECT_EQ(FileText(planted),
              GetParam().planted == Planted::LinkToNoFile ? "made later" : "someone else's");
    if (GetParam().planted == Planted::LinkToAFile) {
        EXPECT_EQ(FileText(victim), "someone else's");
    }
}

INSTANTIATE_TEST_SUITE_P(Planted, NameTaken,
                         testing::Values(PlantedCase{"a link to a file", Planted::LinkToAFile},
                                         PlantedCase{"a link to no file", Planted::LinkToNoFile},
                                         PlantedCase{"a file held open", Planted::FileHeldOpen}));

// A file of the temporary name that no one holds is what a run ended while it wrote left: it is
// deleted, and the settings file is written as if it had never been there.
TEST(StaleCopyAtTheName, IsDeletedAndTheSettingsFileWritten) {
    ScratchFolder folder;
    const std::string path = folder.File("X.INI");
    WriteText(path, kStored);
    WriteText(folder.File(kFixedName), "left by an ended run");
    WriteText(folder.File("X.INI.b5b5b5b5b5b5b5b5.tmp"), "left by another");
    {
        const ImportHook fixed("advapi32.dll", "CryptGenRandom",
                               reinterpret_cast<void*>(&FixedRandom));
        WriteSettings(ToWide(path), kWanted);
    }
    EXPECT_EQ(ReadSettings(ToWide(path), kOther), kWanted);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"X.INI"});
}

} // namespace

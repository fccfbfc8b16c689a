// Orvanel.exe copied into folders whose names the ANSI code page cannot represent or that hold
// "%": the converted bitmap, the settings file and the Explorer verb's command name the real
// executable. Wine gives such a folder a short 8.3 name made of its first four characters
// ("t¥x" is "T_X~" and three more), "%" kept among them, and a name that is a legal short name
// already ("%1", "100%") none but itself; the cases are built on that.
#include "platform/ansi_path.h"
#include "support/dialog_answerer.h"
#include "support/live_program.h"
#include "support/processes.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"
#include "support/verb_item.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <shlwapi.h>

#include <filesystem>
#include <memory>
#include <ostream>

using namespace orvanel;
using namespace orvanel::test;

namespace {

std::string Logon(const std::string& name) {
    return StringValue(HKEY_USERS, kLogonDesktopKey, name);
}

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A path in the ANSI code page, without best-fit look-alikes.
std::string Ansi(const std::wstring& path) {
    char ansi[MAX_PATH] = {};
    BOOL usedDefault = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, ansi, MAX_PATH, nullptr,
                          &usedDefault);
    return usedDefault ? "<not ANSI>" : ansi;
}

// The short 8.3 path that Wine gives an existing file, in the ANSI code page.
std::string ShortAnsiPath(const std::wstring& path) {
    wchar_t shortPath[MAX_PATH] = {};
    if (::GetShortPathNameW(path.c_str(), shortPath, MAX_PATH) == 0) return "<no short name>";
    return Ansi(shortPath);
}

// A copy of this build's Orvanel.exe in the folder folderName of a scratch folder; the logon key
// is put back afterwards.
class CopiedExecutable {
public:
    explicit CopiedExecutable(const std::wstring& folderName)
        : folder_(ToWide(scratch_.Path()) + L"\\" + folderName), exe_(folder_ + L"\\Orvanel.exe") {
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        ::CopyFileW(ToWide(WindowsPath(ORVANEL_EXE)).c_str(), exe_.c_str(), FALSE);
    }

    const ScratchFolder& Scratch() const { return scratch_; }
    const std::wstring& Exe() const { return exe_; }
    // A file beside the copy.
    std::wstring Beside(const std::wstring& name) const { return folder_ + L"\\" + name; }

private:
    ScratchFolder scratch_;
    std::wstring folder_;
    std::wstring exe_;
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
};

// "t¥x": code page 932 has no "¥" (U+00A5); its best fit is "\", which turned the folder into
// "t\x". That folder is made too, so that files named from the best-fit path land in it.
class ExecutableInAFolderTheCodePageCannotName : public testing::Test {
protected:
    ExecutableInAFolderTheCodePageCannotName() {
        ::CreateDirectoryA(copy_.Scratch().File("t").c_str(), nullptr);
        ::CreateDirectoryA(bestFitFolder_.c_str(), nullptr);
    }

    CopiedExecutable copy_{L"t\u00a5x"};
    const std::string bestFitFolder_ = copy_.Scratch().File("t\\x");
};

} // namespace

TEST_F(ExecutableInAFolderTheCodePageCannotName, ConvertsAJpegBesideItselfAndAppliesItsShortPath) {
    const std::string picture = copy_.Scratch().File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), picture);
    std::unique_ptr<DialogAnswerer> box;
    EXPECT_EQ(RunProgram(Quoted(copy_.Exe()) + L" " + Quoted(ToWide(picture)),
                         [&](DWORD processId) {
                             box = std::make_unique<DialogAnswerer>("アプリケーション エラー", IDOK,
                                                                    processId);
                         }),
              0u)
        << box->Text();

    const std::wstring bitmap = copy_.Beside(L"Orvanel.bmp");
    ASSERT_TRUE(Exists(bitmap));
    EXPECT_EQ(Logon("Wallpaper"), ShortAnsiPath(bitmap));
    const auto written = ReadBytes(Logon("Wallpaper"));
    ASSERT_GE(written.size(), 54u);
    EXPECT_EQ(written[0], 'B');
    EXPECT_EQ(written[1], 'M');
    EXPECT_FALSE(Exists(bestFitFolder_ + "\\Orvanel.bmp"));
}

TEST_F(ExecutableInAFolderTheCodePageCannotName, KeepsItsSettingsFileBesideItself) {
    LiveProgram program(Quoted(copy_.Exe()));
    HWND window = program.WaitForWindow("TForm1", "Orvanel");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(program.CloseAndWait(window), 0u);
    EXPECT_TRUE(Exists(copy_.Beside(L"Orvanel.INI")));
    EXPECT_FALSE(Exists(bestFitFolder_ + "\\Orvanel.INI"));
}

namespace {

constexpr char kPictureType[] = "OrvanelFolderTest.Picture";

struct VerbFolderCase {
    const char* name;
    const wchar_t* folder;
    // Whether Wine's short path of the copy is free of "%", so that the verb can name it.
    bool registrable;
};
void PrintTo(const VerbFolderCase& c, std::ostream* out) {
    *out << c.name;
}

// The three picture extensions point at a file type of the test's own while a case runs.
class VerbOfAnExecutableInAFolder : public testing::TestWithParam<VerbFolderCase> {
protected:
    VerbOfAnExecutableInAFolder() {
        ::SHDeleteKeyA(HKEY_CLASSES_ROOT, kPictureType);
        for (const char* ext : {".bmp", ".jpeg", ".jpg"}) {
            extensions_.push_back(std::make_unique<RegistrySnapshot>(HKEY_CLASSES_ROOT, ext));
            SetStringValue(HKEY_CLASSES_ROOT, ext, "", kPictureType);
        }
    }
    ~VerbOfAnExecutableInAFolder() override { ::SHDeleteKeyA(HKEY_CLASSES_ROOT, kPictureType); }

    CopiedExecutable copy_{GetParam().folder};

private:
    std::vector<std::unique_ptr<RegistrySnapshot>> extensions_;
};

} // namespace

// Explorer puts the file's path in place of every "%1" of the command, one in the program's own
// path as well; the command must name the copy by a path without "%".
TEST_P(VerbOfAnExecutableInAFolder, NamesTheExecutableByAPathWithoutPercentOrIsRefused) {
    const std::string shortExe = ShortAnsiPath(copy_.Exe());
    ASSERT_EQ(shortExe.find('%') == std::string::npos, GetParam().registrable)
        << "Wine's short path: " << shortExe;
    LiveProgram program(Quoted(copy_.Exe()));
    HWND window = program.WaitForWindow("TForm1", "Orvanel");
    ASSERT_NE(window, nullptr);
    DialogAnswerer box("Orvanel", IDOK, program.ProcessId());
    ChooseVerbItem(window);

    if (!GetParam().registrable) {
        ASSERT_TRUE(box.WaitAnswered());
        EXPECT_EQ(box.Text(), "プログラムのパス \"" + Ansi(copy_.Exe()) +
                                  "\" に % が含まれるため、ファイルに関連付けできません.");
        EXPECT_EQ(VerbCommand(kPictureType), "<no key>");
        EXPECT_EQ(program.CloseAndWait(window), 0u);
        return;
    }
    EXPECT_FALSE(box.WaitAnswered(500)) << box.Text();
    EXPECT_EQ(program.CloseAndWait(window), 0u);
    ASSERT_EQ(VerbCommand(kPictureType), "\"" + shortExe + "\" \"%1\"");

    // The verb run on a picture, as Explorer runs it, applies that picture.
    const std::string picture = copy_.Scratch().File("from the verb.bmp");
    WriteBytes(picture, {'B', 'M'});
    SHELLEXECUTEINFOA execute = {};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = "Orvanel";
    execute.lpFile = picture.c_str();
    execute.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(::ShellExecuteExA(&execute)) << ::GetLastError();
    ASSERT_NE(execute.hProcess, nullptr);
    const CloseHandleOnExit verbProcess(execute.hProcess);
    EXPECT_EQ(::WaitForSingleObject(execute.hProcess, 30000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    ::GetExitCodeProcess(execute.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(Logon("Wallpaper"), picture);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, VerbOfAnExecutableInAFolder,
    testing::Values(VerbFolderCase{"YenSign", L"t\u00a5x", true},
                    VerbFolderCase{"PercentOneAfterTheFourthCharacter", L"pictures %1 here", true},
                    VerbFolderCase{"PercentOneInALegalShortName", L"%1", false},
                    VerbFolderCase{"PercentAtTheEndOfALegalShortName", L"100%", false},
                    VerbFolderCase{"PercentOneInTheShortName", L"my %1 pictures", false}),
    [](const testing::TestParamInfo<VerbFolderCase>& test) {
        return std::string(test.param.name);
    });

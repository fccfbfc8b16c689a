// Orvanel.exe copied into folders whose names the ANSI code page cannot represent or that hold
// "%": the converted bitmap, the settings file and the Explorer verb's command name the real
// executable, by its path exactly as it is. Only for "%" does the verb take a short 8.3 name:
// Wine gives such a folder one made of its first four characters ("pictures %1 here" is
// "PICT~" and more), "%" kept among them, and a name that is a legal short name already ("%1",
// "100%") none but itself; the cases are built on that.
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
#include <fstream>
#include <memory>
#include <ostream>

using namespace orvanel;
using namespace orvanel::test;

namespace {

std::string Logon(const std::string& name) {
    return StringValue(HKEY_USERS, kLogonDesktopKey, name);
}
std::wstring WideLogon(const std::string& name) {
    return WideStringValue(HKEY_USERS, kLogonDesktopKey, name);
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

TEST_F(ExecutableInAFolderTheCodePageCannotName, ConvertsAJpegBesideItselfAndAppliesItsPath) {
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
    EXPECT_EQ(WideLogon("Wallpaper"), bitmap);
    const auto written = ReadBytes(bitmap);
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

// A folder named by the test at the drive's root, removed with what it holds at the end.
class RootFolder {
public:
    explicit RootFolder(std::wstring path) : path_(std::move(path)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directory(path_);
    }
    ~RootFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RootFolder(const RootFolder&) = delete;
    RootFolder& operator=(const RootFolder&) = delete;

    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// Orvanel.exe in C:\Café\ (code page 932 lacks "é") and pictures in C:\사진\ (932 and 1252
// lack both characters).
class ExecutableAndPicturesInFoldersOutsideTheCodePage : public testing::Test {
protected:
    ExecutableAndPicturesInFoldersOutsideTheCodePage() {
        ::CopyFileW(ToWide(WindowsPath(ORVANEL_EXE)).c_str(), exe_.c_str(), FALSE);
    }

    // Runs the program with the picture's path; its exit code. A last-resort box is answered.
    DWORD Apply(const std::wstring& picture) {
        std::unique_ptr<DialogAnswerer> box;
        const DWORD exitCode =
            RunProgram(Quoted(exe_) + L" " + Quoted(picture), [&](DWORD processId) {
                box = std::make_unique<DialogAnswerer>("アプリケーション エラー", IDOK, processId);
            });
        boxText_ = box->WaitAnswered(0) ? box->Text() : "";
        return exitCode;
    }

    RootFolder programFolder_{L"C:\\Caf\u00e9"};
    RootFolder pictureFolder_{L"C:\\\uc0ac\uc9c4"};
    const std::wstring exe_ = programFolder_.File(L"Orvanel.exe");
    std::string boxText_;
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
};

} // namespace

TEST_F(ExecutableAndPicturesInFoldersOutsideTheCodePage, WritesTheConvertedBitmapsPathExactly) {
    const std::wstring picture = pictureFolder_.File(L"photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), std::filesystem::path(picture));
    ASSERT_EQ(Apply(picture), 0u) << boxText_;
    const std::wstring bitmap = programFolder_.File(L"Orvanel.bmp");
    EXPECT_EQ(WideLogon("Wallpaper"), bitmap);
    const auto written = ReadBytes(bitmap);
    ASSERT_GE(written.size(), 54u);
    EXPECT_EQ(written[18] | written[19] << 8, 227); // the photo's width
}

TEST_F(ExecutableAndPicturesInFoldersOutsideTheCodePage, WritesABitmapsPathExactly) {
    const std::wstring picture = pictureFolder_.File(L"\uadf8\ub9bc.bmp");
    std::filesystem::copy_file(TestImage("vgl_5674_0098.bmp"), std::filesystem::path(picture));
    ASSERT_EQ(Apply(picture), 0u) << boxText_;
    EXPECT_EQ(WideLogon("Wallpaper"), picture);
    EXPECT_FALSE(Exists(programFolder_.File(L"Orvanel.bmp"))) << "a bitmap is not converted";
}

// The open dialog's folder in C:\사진 is read from the settings file beside the program at the
// start and written back at the close, twice over.
TEST_F(ExecutableAndPicturesInFoldersOutsideTheCodePage, KeepsADialogFolderOutsideTheCodePage) {
    const std::wstring settings = programFolder_.File(L"Orvanel.INI");
    const std::wstring kept = L"OpenPictureDialog1.InitialDir=" + pictureFolder_.File(L"");
    WriteUtf16Text(settings, L"[File]\r\n" + kept.substr(0, kept.size() - 1) + L"\\\r\n");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        LiveProgram program(Quoted(exe_));
        HWND window = program.WaitForWindow("TForm1", "Orvanel");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(program.CloseAndWait(window), 0u);
        const std::wstring text = ReadUtf16Text(settings);
        // The folder as the dialog holds it: without its trailing "\".
        EXPECT_NE(text.find(kept.substr(0, kept.size() - 1) + L"\r\n"), std::wstring::npos)
            << ToAnsiLossy(text);
        EXPECT_NE(text.find(L"[Form]"), std::wstring::npos);
        EXPECT_NE(text.find(L"StatusBar=1"), std::wstring::npos);
    }
}

namespace {

constexpr char kPictureType[] = "OrvanelFolderTest.Picture";
constexpr char kVerbCommandKey[] = "\\shell\\Orvanel\\command";

struct VerbFolderCase {
    const char* name;
    const wchar_t* folder;
    // Whether the copy's path, or else Wine's short path of it, is free of "%", so that the verb
    // can name it.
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
// path as well; the command must name the copy by a path without "%": its own, or its short one.
TEST_P(VerbOfAnExecutableInAFolder, NamesTheExecutableByAPathWithoutPercentOrIsRefused) {
    const bool hasPercent = copy_.Exe().find(L'%') != std::wstring::npos;
    const std::wstring named = hasPercent ? ShortPath(copy_.Exe()) : copy_.Exe();
    ASSERT_EQ(!named.empty() && named.find(L'%') == std::wstring::npos, GetParam().registrable)
        << "Wine's short path: " << Ansi(named);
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
    ASSERT_EQ(WideStringValue(HKEY_CLASSES_ROOT, std::string(kPictureType) + kVerbCommandKey, ""),
              L"\"" + named + L"\" \"%1\"");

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

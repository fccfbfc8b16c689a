// Orvanel's own files and folders against what someone else plants: links and folders at their
// names or in their place, the temporary file's name, the own folder's and key's security, and
// picture paths that name a device or a pipe.
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "platform/file_reading.h"
#include "platform/file_removal.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "platform/own_folder.h"
#include "platform/registry.h"
#include "platform/replacing_file.h"
#include "platform/system_function.h"
#include "platform/system_text.h"
#include "support/dialog_answerer.h"
#include "support/host_commands.h"
#include "support/import_hook.h"
#include "support/processes.h"
#include "support/registry_snapshot.h"
#include "support/reported_security.h"
#include "support/test_files.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

using Bytes = std::vector<unsigned char>;

// The three contents differ, so a comparison tells whether a file still holds what was planted,
// what was there earlier, or what the call under test wrote.
const Bytes kSystemBytes = {'s', 'y', 's', 't', 'e', 'm'};
const Bytes kEarlierBytes = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
const Bytes kNewBytes = {'n', 'e', 'w'};
// The reason the program gives for a name at which it finds no plain file or folder.
constexpr DWORD kNotPlain = ERROR_CANT_RESOLVE_FILENAME;

// "<what> "<path>". <the system's reason> <ending>", as the program words a failed operation.
std::string ProblemText(const char* what, const std::string& path, DWORD code, const char* ending) {
    // The reason is asked of the system, so the expected text follows the system's language. An
    // empty reason is reported here, because the expected text would otherwise match a message
    // that had lost its reason too.
    const std::string reason = SystemMessage(code);
    EXPECT_FALSE(reason.empty()) << "no system text for " << code;
    return std::string(what) + " \"" + path + "\". " + reason + ending;
}

// The error call raises; a failure of the test when it raises none.
Error ErrorOf(const std::function<void()>& call) {
    // Only Error is caught; an exception of another type passes on to GoogleTest, which fails the
    // test. The callable may return a value, as the reading tests do, since std::function<void()>
    // drops it.
    try {
        call();
    } catch (const Error& error) {
        return error;
    }
    // After this failure an error is still returned, so the caller can go on to its other checks;
    // its text matches none of the expected ones.
    ADD_FAILURE() << "no error raised";
    return Error(ErrorKind::WriteError, "(no error raised)");
}

void ExpectError(const Error& error, const char* kind, const std::string& text) {
    EXPECT_EQ(KindName(error.Kind()), kind);
    EXPECT_EQ(error.what(), text);
}

// INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so without the first
// comparison a missing path would count as a folder.
bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Fails for a folder that is already there as well. The assertion returns from this helper alone,
// so the calling test runs on after a failure.
void MakeFolder(const std::string& path) {
    ASSERT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)) << path;
}

// What someone else put at the name of a file of Orvanel's own (own\LogonScreen.jpg), or in place
// of its folder, to make Orvanel write, read or delete a file of theirs choosing (here a stand-in
// for a system file, system\system.dll).
enum class Planted {
    LinkToAFile,     // own\LogonScreen.jpg -> system\system.dll
    HardLinkToAFile, // a second name of system\system.dll
    Folder,          // own\LogonScreen.jpg is a folder with a file inside
    LinkedFolder,    // own -> system, the file then named own\system.dll
};

// The names serve as the suffixes of the test names, where GoogleTest takes only letters, digits
// and underscores and wants each one unique.
const char* NameOf(Planted planted) {
    switch (planted) {
    case Planted::LinkToAFile: return "LinkToAFile";
    case Planted::HardLinkToAFile: return "HardLinkToAFile";
    case Planted::Folder: return "Folder";
    case Planted::LinkedFolder: return "LinkedFolder";
    }
    return "";
}

// GoogleTest finds this overload through the namespace of the parameter's type and prints the name
// in failure messages instead of the raw value.
void PrintTo(Planted planted, std::ostream* out) {
    *out << NameOf(planted);
}

// Each case gets a scratch folder with "system" and "own" in it. SetUp plants one obstacle, the
// test tries one operation on Path() and expects a refusal, and ExpectAllAsPlanted then shows that
// the refused call changed nothing on disk.
class PlantedAtTheName : public testing::TestWithParam<Planted> {
protected:
    // The system file comes first because a hard link can only be made to a file that exists. For
    // LinkedFolder no "own" folder is made, since the link itself takes that name.
    void SetUp() override {
        MakeFolder(systemFolder_);
        WriteBytes(systemFile_, kSystemBytes);
        switch (GetParam()) {
        case Planted::LinkToAFile:
        case Planted::HardLinkToAFile:
            MakeFolder(ownFolder_);
            link_ = std::make_unique<HostLink>(
                path_, systemFile_,
                GetParam() == Planted::LinkToAFile ? LinkKind::Symbolic : LinkKind::Hard);
            break;
        case Planted::Folder:
            MakeFolder(ownFolder_);
            MakeFolder(path_);
            WriteBytes(path_ + "\\inside.txt", kSystemBytes);
            break;
        case Planted::LinkedFolder:
            link_ = std::make_unique<HostLink>(ownFolder_, systemFolder_);
            // The last part of this path is an ordinary file; only the folder on the way to it is
            // a link. The case therefore passes only if the operation looks at the folder as well
            // as at the file's own name.
            path_ = ownFolder_ + "\\system.dll";
            break;
        }
    }
    void TearDown() override { link_.reset(); }

    // The system file is as it was, nothing was added beside it or at the planted name, and what
    // was planted is still there.
    void ExpectAllAsPlanted() const {
        EXPECT_EQ(ReadBytes(systemFile_), kSystemBytes);
        // The listing would also show a temporary file left behind, which comparing the system
        // file's bytes alone would miss.
        EXPECT_EQ(FilesIn(systemFolder_), std::vector<std::string>{"system.dll"});
        EXPECT_EQ(FilesIn(scratch_.Path()), (std::vector<std::string>{"own", "system"}));
        // Here "own" is the link to the system folder, whose contents were compared above, and
        // there is no LogonScreen.jpg to look for.
        if (GetParam() == Planted::LinkedFolder) return;
        EXPECT_EQ(FilesIn(ownFolder_), std::vector<std::string>{"LogonScreen.jpg"});
        if (GetParam() == Planted::Folder) {
            EXPECT_EQ(ReadBytes(path_ + "\\inside.txt"), kSystemBytes);
        } else {
            // Read through either kind of link, the planted name yields the system file's bytes.
            // Had the link been replaced by a new file, the bytes would be kNewBytes.
            EXPECT_EQ(ReadBytes(path_), kSystemBytes);
        }
    }

    const std::string& Path() const { return path_; }

private:
    ScratchFolder scratch_;
    // These initializers build on one another and run in the order of declaration: scratch_ has to
    // stay first, and ownFolder_ ahead of path_.
    std::string systemFolder_ = scratch_.File("system");
    std::string systemFile_ = systemFolder_ + "\\system.dll";
    std::string ownFolder_ = scratch_.File("own");
    std::string path_ = ownFolder_ + "\\LogonScreen.jpg";
    std::unique_ptr<HostLink> link_; // removed before the scratch folder
};

std::string PlantedName(const testing::TestParamInfo<Planted>& info) {
    return NameOf(info.param);
}

} // namespace

TEST_P(PlantedAtTheName, IsNotReplacedAndNeitherIsWhatItLeadsTo) {
    // All four plants must give the same reason, and the message must name the path that was
    // passed in, not the place a link leads to.
    ExpectError(ErrorOf([&] { ReplaceFileAtomically(Path(), kNewBytes); }), "FileCreateError",
                ProblemText("ファイル", Path(), kNotPlain, " を作成できません"));
    ExpectAllAsPlanted();
}

TEST_P(PlantedAtTheName, IsNotReadAsAFileOfOrvanelsOwn) {
    // The bytes could be read through a link, as ExpectAllAsPlanted does itself, so the refusal
    // has to come from a check on the name and not from a failing open.
    ExpectError(ErrorOf([&] { return ReadPlainFile(Path()); }), "FileOpenError",
                ProblemText("ファイル", Path(), kNotPlain, " は開けません"));
    ExpectAllAsPlanted();
}

TEST_P(PlantedAtTheName, IsNotDeletedAndNeitherIsWhatItLeadsTo) {
    // Deleting a hard link would leave the system file's bytes intact and remove just the second
    // name. The listing of "own" in ExpectAllAsPlanted is what would show that.
    ExpectError(ErrorOf([&] { DeletePlainFile(Path()); }), "FileDeleteError",
                ProblemText("ファイル", Path(), kNotPlain, " は削除できません"));
    ExpectAllAsPlanted();
}

// Three tests run with four plants each, twelve in all, under names such as
// Plants/PlantedAtTheName.IsNotReadAsAFileOfOrvanelsOwn/Folder.
INSTANTIATE_TEST_SUITE_P(Plants, PlantedAtTheName,
                         testing::Values(Planted::LinkToAFile, Planted::HardLinkToAFile,
                                         Planted::Folder, Planted::LinkedFolder),
                         PlantedName);

TEST(OwnFiles, ArePlainFilesReplacedReadAndDeletedWithNothingLeftBeside) {
    ScratchFolder folder;
    const std::string path = folder.File("LogonScreen.jpg");
    // The first call meets no file and the second meets the one just written, so both creating and
    // replacing are covered.
    ReplaceFileAtomically(path, kEarlierBytes);
    ReplaceFileAtomically(path, kNewBytes);
    EXPECT_EQ(ReadBytes(path), kNewBytes);
    const FileBytes read = ReadPlainFile(path);
    EXPECT_EQ(Bytes(read.begin(), read.end()), kNewBytes);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"LogonScreen.jpg"});
    // The result tells whether there was a file to delete. A file already gone, or one in a folder
    // that does not exist, gives false and no error, whereas reading a missing file raises one.
    EXPECT_TRUE(DeletePlainFile(path));
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    EXPECT_FALSE(DeletePlainFile(path));
    EXPECT_FALSE(DeletePlainFile(folder.File("missing\\LogonScreen.jpg")));
    ExpectError(ErrorOf([&] { return ReadPlainFile(path); }), "FileOpenError",
                ProblemText("ファイル", path, ERROR_FILE_NOT_FOUND, " は開けません"));
}

namespace {

struct CreateCall {
    std::string name;
    DWORD disposition;
    DWORD flags;
};
// The recording function must have exactly the system function's signature, which leaves no room
// for a context argument, so what it sees goes into a variable at namespace level. The test
// empties it before each round.
std::vector<CreateCall> createCalls;

// Notes the arguments and passes the call on unchanged, so files are really created while the hook
// stands. The real function is fetched through SystemFunction, since a plain call to CreateFileW
// could land here again.
HANDLE WINAPI RecordingCreateFileW(LPCWSTR name, DWORD access, DWORD share,
                                   LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                   HANDLE pattern) {
    createCalls.push_back({ToAnsiLossy(name), disposition, flags});
    static const auto createFile =
        SystemFunction<decltype(::CreateFileW)>("kernel32.dll", "CreateFileW");
    return createFile(name, access, share, security, disposition, flags, pattern);
}

int moveCalls = 0;

BOOL WINAPI CountingMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    ++moveCalls;
    static const auto moveFile =
        SystemFunction<decltype(::MoveFileExW)>("kernel32.dll", "MoveFileExW");
    return moveFile(from, to, flags);
}

// A match is "orv" and sixteen lower-case hexadecimal digits, 3 + 16 = 19 characters.
// "orv0123456789abcdef" passes; the same name with "ABCDEF" or with an extension does not. The
// digit search starts at 3 because "o", "r" and "v" are not in the set.
bool IsTemporaryName(const std::string& name) {
    if (name.size() != 19 || name.compare(0, 3, "orv") != 0) return false;
    return name.find_first_not_of("0123456789abcdef", 3) == std::string::npos;
}

} // namespace

// A name that cannot be predicted cannot be prepared for; one opened again by name could be
// swapped for a link in between.
TEST(TemporaryFile, HasAnUnpredictableNameIsCreatedNewWithoutFollowingALinkAndNeverOpenedAgain) {
    ScratchFolder folder;
    const std::string path = folder.File("LogonScreen.jpg");
    std::vector<std::string> names;
    {
        // The hooks live only in this block, so they are gone before the folder is listed at the
        // end.
        const ImportHook createHook("kernel32.dll", "CreateFileW",
                                    reinterpret_cast<void*>(&RecordingCreateFileW));
        const ImportHook moveHook("kernel32.dll", "MoveFileExW",
                                  reinterpret_cast<void*>(&CountingMoveFileExW));
        // Two rounds give two temporary names to compare. They also cover both situations, as the
        // first round creates the target and the second replaces it.
        for (int round = 0; round < 2; ++round) {
            createCalls.clear();
            moveCalls = 0;
            ReplaceFileAtomically(path, kNewBytes);
            std::vector<CreateCall> temporary;
            for (const CreateCall& call : createCalls) {
                // With the backslash in the prefix, opening the folder itself does not count. Of
                // the names inside the folder, the target's own is left out, so what remains is
                // the temporary file.
                const std::string prefix = folder.Path() + "\\";
                if (call.name.compare(0, prefix.size(), prefix) != 0) continue;
                const std::string name = call.name.substr(prefix.size());
                if (name != "LogonScreen.jpg")
                    temporary.push_back({name, call.disposition, call.flags});
            }
            // An assertion and not an expectation, because the lines below index element 0 and the
            // comparison after the loop needs a name from each round.
            ASSERT_EQ(temporary.size(), 1u) << "the temporary file is opened once, by its creation";
            EXPECT_TRUE(IsTemporaryName(temporary[0].name)) << temporary[0].name;
            // CREATE_NEW fails if the name exists, so a file or link already there is never taken
            // over. The reparse-point flag checked next makes the open act on a link itself, not
            // on its target.
            EXPECT_EQ(temporary[0].disposition, static_cast<DWORD>(CREATE_NEW));
            EXPECT_TRUE(temporary[0].flags & FILE_FLAG_OPEN_REPARSE_POINT);
            EXPECT_EQ(moveCalls, 0) << "renamed through its handle, not by name";
            names.push_back(temporary[0].name);
        }
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"LogonScreen.jpg"});
}

namespace {

// What someone else put in place of a folder Orvanel made and removes again.
enum class PlantedFolder {
    LinkToAFolder,
    File,
};

// "Orvanel" is either a link to the folder "system" or a plain file. The tests use the protected
// members directly and finish with ExpectAllAsPlanted.
class PlantedForAFolder : public testing::TestWithParam<PlantedFolder> {
protected:
    void SetUp() override {
        MakeFolder(systemFolder_);
        if (GetParam() == PlantedFolder::LinkToAFolder) {
            link_ = std::make_unique<HostLink>(folder_, systemFolder_);
        } else {
            WriteBytes(folder_, kSystemBytes);
        }
    }
    void TearDown() override { link_.reset(); }

    void ExpectAllAsPlanted() const {
        EXPECT_TRUE(IsFolder(systemFolder_));
        // If the link were removed, the folder it leads to would still be there, so only this
        // listing shows that the name "Orvanel" is still taken.
        EXPECT_EQ(FilesIn(scratch_.Path()), (std::vector<std::string>{"Orvanel", "system"}));
        if (GetParam() == PlantedFolder::File) {
            EXPECT_EQ(ReadBytes(folder_), kSystemBytes);
        }
    }

    ScratchFolder scratch_;
    std::string systemFolder_ = scratch_.File("system");
    std::string folder_ = scratch_.File("Orvanel");
    std::unique_ptr<HostLink> link_;
};

const char* NameOf(PlantedFolder planted) {
    return planted == PlantedFolder::LinkToAFolder ? "LinkToAFolder" : "File";
}

void PrintTo(PlantedFolder planted, std::ostream* out) {
    *out << NameOf(planted);
}

std::string PlantedFolderName(const testing::TestParamInfo<PlantedFolder>& info) {
    return NameOf(info.param);
}

} // namespace

TEST_P(PlantedForAFolder, IsNotRemovedAndNeitherIsWhatItLeadsTo) {
    // The refusal is an error, unlike the false that a missing folder or one with files in it
    // gives: something other than a plain folder at this name must not pass for one already
    // removed.
    ExpectError(ErrorOf([&] { RemoveEmptyFolder(folder_); }), "FolderRemoveError",
                ProblemText("フォルダー", folder_, kNotPlain, " は削除できません"));
    ExpectAllAsPlanted();
}

TEST_P(PlantedForAFolder, IsNotUsedAsTheOwnFolder) {
    const std::string text =
        "フォルダー \"" + folder_ + "\" はリンクであるか、フォルダーではないため使用できません";
    // Creating and checking must refuse with the same words, so MakeOwnFolder may not take
    // "something is already there" as success without looking at what it is.
    ExpectError(ErrorOf([&] { MakeOwnFolder(folder_, false); }), "UnsafeFolderError", text);
    ExpectError(ErrorOf([&] { CheckOwnFolder(folder_, false); }), "UnsafeFolderError", text);
    ExpectAllAsPlanted();
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedForAFolder,
                         testing::Values(PlantedFolder::LinkToAFolder, PlantedFolder::File),
                         PlantedFolderName);

TEST(EmptyFolders, AreRemovedWhileFoldersWithFilesStay) {
    ScratchFolder scratch;
    const std::string empty = scratch.File("empty");
    const std::string full = scratch.File("full");
    MakeFolder(empty);
    MakeFolder(full);
    WriteBytes(full + "\\kept.txt", kEarlierBytes);
    // True means that this call removed the folder. A folder with a file inside, one already
    // removed and one whose parent is missing all give false and raise nothing.
    EXPECT_TRUE(RemoveEmptyFolder(empty));
    EXPECT_FALSE(RemoveEmptyFolder(full));
    EXPECT_FALSE(RemoveEmptyFolder(empty));
    EXPECT_FALSE(RemoveEmptyFolder(scratch.File("missing\\empty")));
    EXPECT_EQ(FilesIn(scratch.Path()), std::vector<std::string>{"full"});
    EXPECT_EQ(ReadBytes(full + "\\kept.txt"), kEarlierBytes);
}

namespace {

// A security descriptor handed to the system for a new folder or key, read back with the API.
struct SecuritySeen {
    // The defaults are the values that ExpectOwnPlaceSecurity rejects, so a record that was never
    // filled in cannot pass for a correct descriptor.
    bool given = false;
    bool inheritHandle = true;
    bool ownerGiven = true;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    // A copied ACCESS_ALLOWED_ACE holds only the start of its SID, the rest lying behind the
    // structure in the list. The accounts are therefore kept as text in sids, at the same index.
    std::vector<ACCESS_ALLOWED_ACE> entries; // header and mask
    std::vector<std::string> sids;
};

// Copies everything out while the system call is still running, since the caller's descriptor may
// be gone afterwards. Null attributes or a null descriptor mean default security and leave given
// false.
SecuritySeen SeenIn(const SECURITY_ATTRIBUTES* security) {
    SecuritySeen seen;
    if (!security || !security->lpSecurityDescriptor) return seen;
    PSECURITY_DESCRIPTOR descriptor = security->lpSecurityDescriptor;
    seen.inheritHandle = security->bInheritHandle != FALSE;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &seen.control, &revision);
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    ::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted);
    seen.ownerGiven = owner != nullptr;
    BOOL present = FALSE;
    PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    // A DACL that is present but null grants everyone full access, so it counts as not given. The
    // loop below then does not run and never touches the null pointer.
    seen.given = present && dacl;
    for (DWORD index = 0; seen.given && index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        ::GetAce(dacl, index, &entry);
        // Every entry is read as an allowing one, whatever its type. That type is compared later
        // in ExpectOwnPlaceSecurity, and the header sits at the same place in all kinds of entry.
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        seen.entries.push_back(*allowed);
        // The text is allocated by the system and has to be released with LocalFree. A failed
        // conversion adds "?", which keeps sids as long as entries.
        char* sid = nullptr;
        ::ConvertSidToStringSidA(&allowed->SidStart, &sid);
        seen.sids.push_back(sid ? sid : "?");
        ::LocalFree(sid);
    }
    return seen;
}

// SYSTEM and Administrators full control, Users read and execute, for everything made inside
// too, nothing inherited from above; the owner left to the system (the elevated creator's).
void ExpectOwnPlaceSecurity(const SecuritySeen& seen) {
    // Stops here when there is no DACL, and below when the count is wrong, so the loop never
    // indexes past the end. Being assertions in a helper, they do not end the calling test.
    ASSERT_TRUE(seen.given) << "created with the default security";
    EXPECT_TRUE(seen.control & SE_DACL_PROTECTED) << "inherits what the place above allows";
    EXPECT_FALSE(seen.inheritHandle);
    EXPECT_FALSE(seen.ownerGiven);
    ASSERT_EQ(seen.entries.size(), 3u);
    // SYSTEM, Administrators and Users, in the order of the masks beside them. The entries are
    // compared by index, so the same three in another order would fail.
    const char* const sids[] = {"S-1-5-18", "S-1-5-32-544", "S-1-5-32-545"};
    const DWORD masks[] = {GENERIC_ALL, GENERIC_ALL, GENERIC_READ | GENERIC_EXECUTE};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen.entries[i].Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << i;
        // Compared for equality, not bit by bit: an entry marked inherit-only as well would reach
        // the things made inside but not the folder or key itself.
        EXPECT_EQ(seen.entries[i].Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) << i;
        EXPECT_EQ(seen.entries[i].Mask, masks[i]) << i;
        EXPECT_EQ(seen.sids[i], sids[i]);
    }
}

std::vector<SecuritySeen> foldersMade;

BOOL WINAPI RecordingCreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
    foldersMade.push_back(SeenIn(security));
    static const auto createDirectory =
        SystemFunction<decltype(::CreateDirectoryA)>("kernel32.dll", "CreateDirectoryA");
    return createDirectory(path, security);
}

} // namespace

// Wine keeps no faithful DACL on files: the descriptor is read where it is handed to the system.
TEST(OwnFolder, IsCreatedWithAProtectedDaclForSystemAdministratorsAndUsersAlone) {
    ScratchFolder scratch;
    const std::string folder = scratch.File("Orvanel");
    // The vector is shared by the whole process, so records of an earlier run of this test are
    // dropped before the count of one is checked.
    foldersMade.clear();
    {
        const ImportHook hook("kernel32.dll", "CreateDirectoryA",
                              reinterpret_cast<void*>(&RecordingCreateDirectoryA));
        EXPECT_TRUE(MakeOwnFolder(folder, false));
    }
    ASSERT_EQ(foldersMade.size(), 1u);
    ExpectOwnPlaceSecurity(foldersMade[0]);
    EXPECT_TRUE(IsFolder(folder));
    // Made once; the folder it made then passes the check as the system reads it back.
    EXPECT_FALSE(MakeOwnFolder(folder, false));
    CheckOwnFolder(folder, false);
}

namespace {

// The name labels the case and doubles as its test name, sddl is the descriptor the hooked
// GetSecurityInfo is to report, and usable is the verdict expected from both MakeOwnFolder and
// CheckOwnFolder.
struct FolderSecurity {
    const char* what;
    const char* sddl;
    bool usable;
};

void PrintTo(const FolderSecurity& security, std::ostream* out) {
    *out << security.what;
}

class ExistingOwnFolder : public testing::TestWithParam<FolderSecurity> {};

} // namespace

TEST_P(ExistingOwnFolder, IsUsedOnlyWhileNoOneButSystemAndTheAdministratorsCanChangeIt) {
    ScratchFolder scratch;
    const std::string folder = scratch.File("Orvanel");
    MakeFolder(folder);
    WriteBytes(folder + "\\LogonScreen.jpg", kEarlierBytes);
    // The folder's real security plays no part; the program is shown this descriptor through the
    // hook below. It has to be set before the first call that asks for it.
    reportedSecurity = GetParam().sddl;
    const ImportHook hook("advapi32.dll", "GetSecurityInfo",
                          reinterpret_cast<void*>(&ReportingGetSecurityInfo));
    if (GetParam().usable) {
        // False because the folder was there already, which is no error. CheckOwnFolder returns
        // nothing, so its test is that it raises nothing.
        EXPECT_FALSE(MakeOwnFolder(folder, false));
        CheckOwnFolder(folder, false);
    } else {
        const std::string text =
            "フォルダー \"" + folder +
            "\" は Administrators と SYSTEM 以外も変更できるため使用できません";
        ExpectError(ErrorOf([&] { MakeOwnFolder(folder, false); }), "UnsafeFolderError", text);
        ExpectError(ErrorOf([&] { CheckOwnFolder(folder, false); }), "UnsafeFolderError", text);
    }
    EXPECT_EQ(ReadBytes(folder + "\\LogonScreen.jpg"), kEarlierBytes);
}

// After "O:" comes the owner and after "D:" the list. Rights that change something fail when
// Users, Everyone or another account hold them: 0x6 is adding files (0x2) plus adding folders
// (0x4), 0x10000 deleting, 0x40000 changing permissions, 0x80000 taking ownership. Inherit-only
// entries count too. "O:BAD:P" has a list without entries and lets no one in; "O:BA" has no list
// and lets everyone in.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ExistingOwnFolder,
    testing::Values(
        FolderSecurity{"AsOrvanelMakesIt",
                       "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", true},
        FolderSecurity{"OwnedBySystem", "O:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", true},
        FolderSecurity{"CreatorOwnerAndDenials",
                       "O:BAD:P(A;OICI;FA;;;SY)(A;OICIIO;GA;;;CO)(D;OICI;FA;;;WD)", true},
        FolderSecurity{"EveryoneReads", "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;WD)", true},
        FolderSecurity{"OwnedByUsers", "O:BUD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", false},
        FolderSecurity{"OwnedByAnotherAccount", "O:S-1-5-21-1-2-3-1001D:P(A;OICI;FA;;;SY)", false},
        FolderSecurity{"UsersAddFilesAsInProgramData",
                       "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;CI;0x6;;;BU)", false},
        FolderSecurity{"UsersWriteWhatIsMadeInside", "O:BAD:P(A;OICI;FA;;;SY)(A;OICIIO;GW;;;BU)",
                       false},
        FolderSecurity{"EveryoneChangesThePermissions", "O:BAD:P(A;OICI;FA;;;SY)(A;;0x40000;;;WD)",
                       false},
        FolderSecurity{"AuthenticatedUsersDelete", "O:BAD:P(A;OICI;FA;;;SY)(A;;0x10000;;;AU)",
                       false},
        FolderSecurity{"AnotherAccountTakesOwnership",
                       "O:BAD:P(A;OICI;FA;;;SY)(A;;0x80000;;;S-1-5-21-1-2-3-1001)", false},
        FolderSecurity{"EmptyDaclLetsNoOneIn", "O:BAD:P", true},
        FolderSecurity{"NoDaclLetsEveryoneDoEverything", "O:BA", false}),
    [](const testing::TestParamInfo<FolderSecurity>& test) { return test.param.what; });

namespace {

// The DACLs set on a folder, with whether they were set protected.
struct DaclSet {
    SecuritySeen security;
    // Whether the call asked for the DACL to be set at all. Without that bit the system ignores
    // the list it is handed, however correct the list is.
    bool asked = false;
};
std::vector<DaclSet> daclsSet;

// Reports success without calling the system, so the folder keeps its security and the hooked
// GetSecurityInfo goes on reporting the inherited entries.
DWORD WINAPI RecordingSetSecurityInfo(HANDLE, SE_OBJECT_TYPE, SECURITY_INFORMATION what, PSID, PSID,
                                      PACL dacl, PACL) {
    // The list is wrapped in a descriptor so that SeenIn can read it. That descriptor has no owner
    // and the handle is not inheritable, so for these records the two checks on owner and handle
    // hold by construction.
    SECURITY_DESCRIPTOR descriptor;
    ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&descriptor, TRUE, dacl, FALSE);
    // SetSecurityInfo takes the protection as a bit of its information argument, not from the
    // list. It is carried over to the control bits, where ExpectOwnPlaceSecurity looks for it.
    if (what & PROTECTED_DACL_SECURITY_INFORMATION) {
        ::SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    daclsSet.push_back({SeenIn(&attributes), (what & DACL_SECURITY_INFORMATION) != 0});
    return ERROR_SUCCESS;
}

// ProgramData's entries as a folder made inside it with plain CreateDirectory inherits them:
// BUILTIN\Users may add files and folders.
constexpr char kInheritedFromProgramData[] =
    "D:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIIOID;GA;;;CO)(A;OICIID;0x1200a9;;;BU)"
    "(A;CIID;0x6;;;BU)";

} // namespace

// Wine shows no inherited entries: the descriptor is reported, and the one set is read where it
// is handed to the system.
TEST(OwnFolder, AnEarlierVersionsFolderIsAdoptedWithTheProtectedDaclOnlyWhenOrvanelMadeIt) {
    ScratchFolder scratch;
    const std::string folder = scratch.File("Orvanel");
    MakeFolder(folder);
    // Both hooks stay for the whole loop: one supplies the descriptor the program judges, the
    // other catches the one it sets in return.
    const ImportHook reporting("advapi32.dll", "GetSecurityInfo",
                               reinterpret_cast<void*>(&ReportingGetSecurityInfo));
    const ImportHook recording("advapi32.dll", "SetSecurityInfo",
                               reinterpret_cast<void*>(&RecordingSetSecurityInfo));
    const std::string refused = "フォルダー \"" + folder +
                                "\" は Administrators と SYSTEM 以外も変更できるため使用できません";
    // Adoption needs both conditions: the caller states that the program made the folder, and the
    // owner is Administrators or SYSTEM. The last three cases each fail exactly one of the two.
    const struct {
        const char* what;
        std::string owner;
        bool madeByOrvanel;
        bool adopted;
    } cases[] = {
        {"made by Orvanel, owned by Administrators", "O:BA", true, true},
        {"made by Orvanel, owned by SYSTEM", "O:SY", true, true},
        {"made by someone else", "O:BA", false, false},
        {"made by Orvanel, owned by Users", "O:BU", true, false},
        {"made by Orvanel, owned by another account", "O:S-1-5-21-1-2-3-1001", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner part and the shared list join into one descriptor, "O:BA" and "D:AI(...)"
        // giving "O:BAD:AI(...)", so the cases differ in the owner alone.
        const std::string sddl = c.owner + kInheritedFromProgramData;
        reportedSecurity = sddl.c_str();
        daclsSet.clear();
        if (c.adopted) {
            CheckOwnFolder(folder, c.madeByOrvanel);
            EXPECT_FALSE(MakeOwnFolder(folder, c.madeByOrvanel));
            // One from CheckOwnFolder and one from MakeOwnFolder. The recorder changes nothing, so
            // the second call finds the folder still unprotected and sets the list again.
            ASSERT_EQ(daclsSet.size(), 2u);
            for (const DaclSet& set : daclsSet) {
                EXPECT_TRUE(set.asked);
                ExpectOwnPlaceSecurity(set.security);
            }
        } else {
            ExpectError(ErrorOf([&] { CheckOwnFolder(folder, c.madeByOrvanel); }),
                        "UnsafeFolderError", refused);
            ExpectError(ErrorOf([&] { MakeOwnFolder(folder, c.madeByOrvanel); }),
                        "UnsafeFolderError", refused);
            // A refused folder must be left as it is. Setting the list first and raising the error
            // afterwards would give the same text but fail here.
            EXPECT_TRUE(daclsSet.empty());
        }
    }
}

namespace {

// A scratch key of the test's own under HKEY_CURRENT_USER.
constexpr char kTestKey[] = "Software\\OrvanelFileSafetyTests";

// Deletes the tree at the start as well as at the end, so keys left by an interrupted run cannot
// turn a key expected to be created into one merely opened.
struct KeyTree {
    KeyTree() { ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestKey); }
    ~KeyTree() { ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestKey); }
};

struct KeyMade {
    std::string name;
    bool created;
    SecuritySeen security;
};
std::vector<KeyMade> keysMade;

LONG WINAPI RecordingRegCreateKeyExA(HKEY parent, LPCSTR name, DWORD reserved, LPSTR keyClass,
                                     DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                                     PHKEY key, LPDWORD disposition) {
    static const auto createKey =
        SystemFunction<decltype(::RegCreateKeyExA)>("advapi32.dll", "RegCreateKeyExA");
    // A variable of its own, because the caller may pass null for the disposition. It stays 0 when
    // the call fails, so a failed call is not recorded as having created a key.
    DWORD happened = 0;
    const LONG status =
        createKey(parent, name, reserved, keyClass, options, access, security, key, &happened);
    if (disposition) *disposition = happened;
    keysMade.push_back({name, happened == REG_CREATED_NEW_KEY, SeenIn(security)});
    return status;
}

} // namespace

// Wine creates keys with its default security whatever it is given: the descriptor is read where
// it is handed to the system.
TEST(OwnKey, EveryKeyItCreatesGetsTheProtectedDacl) {
    const KeyTree tree;
    // Created with default security before the hook is set, so the path under test runs through a
    // parent that exists and ends in two keys that do not.
    const std::string existing = std::string(kTestKey) + "\\Existing";
    HKEY made = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, existing.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &made, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(made);

    keysMade.clear();
    RegistryHandle keys(HKEY_CURRENT_USER);
    {
        const ImportHook hook("advapi32.dll", "RegCreateKeyExA",
                              reinterpret_cast<void*>(&RecordingRegCreateKeyExA));
        EXPECT_TRUE(keys.CreateOwnKey("\\" + existing + "\\Own\\Record", "Record"));
    }
    // Writing through the handle and reading back by the full path shows that the handle ended up
    // on the last key of the path and may write there.
    keys.WriteString("Probe", "written");
    EXPECT_EQ(StringValue(HKEY_CURRENT_USER, existing + "\\Own\\Record", "Probe"), "written");
    std::vector<std::string> created;
    for (const KeyMade& key : keysMade) {
        // Keys on the way that existed were only opened, and a descriptor passed along has no
        // effect on them, so they are not judged.
        if (!key.created) continue;
        created.push_back(key.name);
        ExpectOwnPlaceSecurity(key.security);
    }
    // Each level has to be created by a call of its own. A single call for "Own\Record" would make
    // both keys but be recorded under that joined name, leaving no descriptor to check for "Own".
    EXPECT_EQ(created, (std::vector<std::string>{"Own", "Record"}));

    // Opened again, the key is the one already there.
    RegistryHandle again(HKEY_CURRENT_USER);
    // True here too, so the result does not tell a new key from an existing one; reading the value
    // written earlier shows that it is the same key.
    EXPECT_TRUE(again.CreateOwnKey("\\" + existing + "\\Own\\Record", "Record"));
    EXPECT_EQ(again.ReadString("Probe"), "written");
}

namespace {

// A named pipe waiting for a client, which must never come: a pipe's server could act as the
// elevated client that opened it.
class PipeServer {
public:
    // Process id and counter make the name unique among servers and parallel runs, for example
    // "orvanel-test-1234-1.jpg". The ending makes it look like a picture's name.
    PipeServer() {
        static LONG counter = 0;
        name_ = "orvanel-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                std::to_string(::InterlockedIncrement(&counter)) + ".jpg";
        pipe_.Reset(::CreateNamedPipeA(("\\\\.\\pipe\\" + name_).c_str(),
                                       PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE, 1,
                                       4096, 4096, 0, nullptr));
        // A manual-reset event: once a client has connected it stays signalled, so SawAClient can
        // be asked late or repeatedly without losing the answer.
        connected_.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
        waiting_.hEvent = connected_.Get();
        // An overlapped wait that has begun returns FALSE with ERROR_IO_PENDING. Any other outcome
        // means that nothing is waiting, and the tests would then report "no client" without
        // having watched for one.
        if (!pipe_ || ::ConnectNamedPipe(pipe_.Get(), &waiting_) ||
            ::GetLastError() != ERROR_IO_PENDING) {
            throw std::runtime_error("cannot wait on pipe " + name_);
        }
    }
    ~PipeServer() {
        ::CancelIo(pipe_.Get());
        // CancelIo only asks for the end of the wait. The blocking GetOverlappedResult makes sure
        // that the system has finished with waiting_ and its event before the members go. CancelIo
        // reaches requests of the calling thread alone, so the server must be destroyed on the
        // thread that made it.
        DWORD ignored = 0;
        ::GetOverlappedResult(pipe_.Get(), &waiting_, &ignored, TRUE);
    }
    // The system holds the address of waiting_ while the connection is pending, so the object must
    // stay where it was built.
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    // The pipe's name, without "\\.\pipe\".
    const std::string& Name() const { return name_; }
    bool SawAClient() const { return ::WaitForSingleObject(connected_.Get(), 0) == WAIT_OBJECT_0; }

private:
    std::string name_;
    CloseHandleOnExit pipe_;
    CloseHandleOnExit connected_;
    OVERLAPPED waiting_{};
};

// How a picture path can reach a pipe: as "prefix" followed by the pipe's name.
const char* const kPipePrefixes[] = {
    "\\\\.\\pipe\\",
    "//./pipe/",
    "\\\\?\\pipe\\",
    "\\\\?\\GLOBALROOT\\Device\\NamedPipe\\",
};

} // namespace

TEST(PicturePath, NamingAPipeIsRefusedWithTheOpenTextAndThePipeSeesNoClient) {
    for (const char* prefix : kPipePrefixes) {
        // A new server for each prefix, so a client seen under one spelling cannot be taken for
        // one under the next.
        const PipeServer server;
        const std::string path = prefix + server.Name();
        ExpectError(ErrorOf([&] { return ReadWholeFile(path); }), "FileOpenError",
                    ProblemText("ファイル", FullPath(path), ERROR_INVALID_NAME, " は開けません"));
        // Checked apart from the error, because a program that opened the pipe first and refused
        // it afterwards would give the same text.
        EXPECT_FALSE(server.SawAClient()) << path;
    }
}

TEST(PicturePath, NamingADeviceIsRefusedWithTheOpenText) {
    // The names cover a bare device, its "\\.\" form, a device name with a folder and a picture's
    // extension around it, and the console's input. The message names the path as FullPath gives
    // it, not as it was passed.
    for (const char* path : {"NUL", "\\\\.\\NUL", "C:\\photos\\nul.jpg", "CONIN$"}) {
        ExpectError(ErrorOf([&] { return ReadWholeFile(path); }), "FileOpenError",
                    ProblemText("ファイル", FullPath(path), ERROR_INVALID_NAME, " は開けません"));
    }
}

// "\\?\C:\..." names an ordinary file in the form the system takes as it stands.
TEST(PicturePath, ALongFormDrivePathIsReadAsTheFileItNames) {
    ScratchFolder folder;
    // Shares its "\\?\" start with two of the refused pipe spellings, so the refusal has to depend
    // on what follows the prefix and not on the prefix itself.
    const std::string path = "\\\\?\\" + folder.File("photo.jpg");
    WriteBytes(path, kNewBytes);
    EXPECT_TRUE(FileExists(path));
    const FileBytes read = ReadWholeFile(path);
    EXPECT_EQ(Bytes(read.begin(), read.end()), kNewBytes);
}

namespace {

DWORD pictureOpenFlags = 0;

HANDLE WINAPI FlagRecordingCreateFileW(LPCWSTR name, DWORD access, DWORD share,
                                       LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                       DWORD flags, HANDLE pattern) {
    // Keeps the flags of the latest call only, so the test relies on the picture being the last
    // file opened while the hook stands.
    pictureOpenFlags = flags;
    static const auto createFile =
        SystemFunction<decltype(::CreateFileW)>("kernel32.dll", "CreateFileW");
    return createFile(name, access, share, security, disposition, flags, pattern);
}

} // namespace

// Should a name still reach a pipe, its server may only identify the program, not act as it.
TEST(PicturePath, IsOpenedForTheServersIdentificationAlone) {
    ScratchFolder folder;
    const std::string path = folder.File("photo.jpg");
    WriteBytes(path, kNewBytes);
    {
        const ImportHook hook("kernel32.dll", "CreateFileW",
                              reinterpret_cast<void*>(&FlagRecordingCreateFileW));
        const FileBytes read = ReadWholeFile(path);
        EXPECT_EQ(Bytes(read.begin(), read.end()), kNewBytes);
    }
    // The mask takes in both bits of the level, so 0x20000 (impersonation) or 0x30000 (delegation)
    // fails where 0x10000 (identification) passes. SECURITY_SQOS_PRESENT must be set or the system
    // ignores the level, and the tracking and effective-only bits must be clear.
    EXPECT_EQ(pictureOpenFlags & (SECURITY_SQOS_PRESENT | SECURITY_CONTEXT_TRACKING |
                                  SECURITY_EFFECTIVE_ONLY | 0x00030000),
              static_cast<DWORD>(SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION));
}

TEST(PicturePath, NamingAPipeOnTheCommandLineEndsWithTheOpenTextAndExitCodeOne) {
    const PipeServer server;
    const std::string path = "\\\\.\\pipe\\" + server.Name();
    // The answerer needs the process id, so it is made in the callback, once the program has
    // started. It presses OK; left unanswered, the box would keep the program from ending.
    std::unique_ptr<DialogAnswerer> lastResortBox;
    EXPECT_EQ(RunProgram("\"" + WindowsPath(ORVANEL_EXE) + "\" \"" + path + "\"",
                         [&](DWORD processId) {
                             lastResortBox = std::make_unique<DialogAnswerer>(
                                 "アプリケーション エラー", IDOK, processId);
                         }),
              1u);
    ASSERT_TRUE(lastResortBox->WaitAnswered(1000)) << "no last-resort box";
    const std::string text = lastResortBox->Text();
    // The first line of the box holds the address where the error was raised, which changes from
    // build to build, so only the text after the line break is compared.
    const auto secondLine = text.find('\n');
    ASSERT_NE(secondLine, std::string::npos) << text;
    // The box adds the final period itself, because the message ends in a double-byte character.
    EXPECT_EQ(text.substr(secondLine + 1),
              ProblemText("ファイル", path, ERROR_INVALID_NAME, " は開けません") + ".");
    EXPECT_FALSE(server.SawAClient());
}

// Orvanel.exe in a folder its user may write: a link planted as the converted bitmap must not
// lead the elevated program to write the file it names.
TEST(ConvertedBitmap, IsNotWrittenThroughALinkPlantedBesideTheProgram) {
    // Declared first and so destroyed last: the logon key is put back after everything else in the
    // test is done.
    const RegistrySnapshot logonKey(HKEY_USERS, kLogonDesktopKey);
    ScratchFolder scratch;
    const std::string app = scratch.File("app");
    const std::string system = scratch.File("system.dll");
    const std::string exe = app + "\\Orvanel.exe";
    const std::string bitmap = app + "\\Orvanel.bmp";
    MakeFolder(app);
    // The converted bitmap is written beside the executable, so a copy in the scratch folder keeps
    // the test away from the build's own folder.
    ASSERT_TRUE(::CopyFileA(WindowsPath(ORVANEL_EXE).c_str(), exe.c_str(), FALSE));
    WriteBytes(system, kSystemBytes);
    // A known value set beforehand lets the last check tell an untouched setting from one that was
    // changed.
    SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
    const HostLink link(bitmap, system);

    std::unique_ptr<DialogAnswerer> lastResortBox;
    // A JPEG is needed here: a bitmap is applied from where it lies and would never lead the
    // program to write Orvanel.bmp.
    EXPECT_EQ(RunProgram("\"" + exe + "\" \"" + TestImage("testorig.jpg") + "\"",
                         [&](DWORD processId) {
                             lastResortBox = std::make_unique<DialogAnswerer>(
                                 "アプリケーション エラー", IDOK, processId);
                         }),
              1u);
    ASSERT_TRUE(lastResortBox->WaitAnswered(1000)) << "no last-resort box";
    const std::string text = lastResortBox->Text();
    const auto secondLine = text.find('\n');
    ASSERT_NE(secondLine, std::string::npos) << text;
    EXPECT_EQ(text.substr(secondLine + 1),
              ProblemText("ファイル", bitmap, kNotPlain, " を作成できません") + ".");
    EXPECT_EQ(ReadBytes(system), kSystemBytes);
    EXPECT_EQ(ReadBytes(bitmap), kSystemBytes) << "the link is still there";
    // Just the link and the executable: the refused write must not leave its temporary file in the
    // folder either.
    EXPECT_EQ(FilesIn(app), (std::vector<std::string>{"Orvanel.bmp", "Orvanel.exe"}));
    // The setting must change only after the bitmap has been written; otherwise a failed
    // conversion would leave the logon desktop pointing at the planted link.
    EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"), "C:\\before.bmp");
}

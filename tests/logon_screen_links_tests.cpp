// Links planted in Orvanel's own folder, or as that folder, before an apply or a removal on the
// newer logon screens: nothing they lead to is written, read back or deleted.
#include "logon_screen_fixture.h"
#include "support/host_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvanel;
using namespace orvanel::test;

namespace {

const std::vector<unsigned char> kLibrary = {'M', 'Z', 'd', 'l', 'l'};
const std::vector<unsigned char> kSecret = {0xFF, 0xD8, 's', 'e', 'c', 'r', 'e', 't', 0xFF, 0xD9};

// Another program's folder, with a library and an administrators-only picture in it.
struct OtherProgram {
    explicit OtherProgram(const ScratchFolder& scratch) : folder(scratch.File("other")) {
        std::filesystem::create_directory(folder);
        WriteBytes(Library(), kLibrary);
        WriteBytes(Secret(), kSecret);
    }
    // Both files bear names the program uses in its own folder, so a link followed there would hit
    // an existing file and change or delete it.
    std::string Library() const { return folder + "\\LogonScreen.jpg"; }
    std::string Secret() const { return folder + "\\backgroundDefault.jpg"; }
    void ExpectUntouched() const {
        EXPECT_EQ(ReadBytes(Library()), kLibrary);
        EXPECT_EQ(ReadBytes(Secret()), kSecret);
        // The contents alone would not reveal a new file beside the two.
        EXPECT_EQ(FilesIn(folder).size(), 2u) << "nothing was written into it";
    }
    std::string folder;
};

class LogonScreenLinks : public LogonScreen {
protected:
    void SetUp() override {
        if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "nothing set on this Windows";
        std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    }
    // The base class's members are built first, so the scratch folder is ready for this path and
    // for the other program's folder.
    std::string photo = folder.File("photo.jpg");
    OtherProgram other{folder};
};

TEST_F(LogonScreenLinks, ALinkMadeAsTheFolderBeforeTheFirstApplyIsRefusedAndNothingIsWritten) {
    // Taken before the link is planted, so that the comparison at the end covers the keys and the
    // OEM picture across the refused apply.
    const MachineState before = CurrentState();
    const HostLink planted(OwnFolder(), other.folder);
    const auto [text, exitCode] = RunFailing(photo);
    EXPECT_EQ(exitCode, 1u);
    EXPECT_NE(text.find("フォルダー \"" + OwnFolder() + "\" は"), std::string::npos) << text;
    other.ExpectUntouched();
    EXPECT_TRUE(CurrentState() == before);
}

TEST_F(LogonScreenLinks, ALinkPutInPlaceOfTheFolderBeforeARemovalIsNotFollowed) {
    // A real apply comes first, so that the removal has something to undo when it meets the link.
    Run(photo);
    std::filesystem::remove_all(OwnFolder());
    const HostLink planted(OwnFolder(), other.folder);
    EXPECT_EQ(RunFailing("/N").second, 1u);
    other.ExpectUntouched();
}

TEST_F(LogonScreenLinks, ALinkAsTheLogonPictureIsNeitherWrittenThroughNorDeletedThrough) {
    Run(photo);
    std::filesystem::remove(OwnPicture());
    const HostLink planted(OwnPicture(), other.Library());
    EXPECT_EQ(RunFailing("/N").second, 1u);
    other.ExpectUntouched();
    // The exit code is left unchecked, and Run is not used because it would demand 0: the apply
    // may fail or succeed, as long as nothing passes through the link.
    RunFailing(photo);
    other.ExpectUntouched();
}

TEST_F(LogonScreenLinks, AKeptAsideOriginalIsNeverReadBackThroughALink) {
    if (kind != LogonScreenKind::OemBackground) GTEST_SKIP() << "Windows 7 only";
    // Has to come before the apply, which keeps an original aside only if there was one.
    PrepareEarlierState(kind);
    Run(photo);
    const std::string keptAside = OwnFolder() + "\\backgroundDefault.jpg";
    ASSERT_TRUE(Exists(keptAside));
    std::filesystem::remove(keptAside);
    const HostLink planted(keptAside, other.Secret());
    EXPECT_EQ(RunFailing("/N").second, 1u);
    // Had the removal copied through the link, the OEM picture would now hold the secret's bytes.
    // Any other content passes, since what matters here is the leak and not what was restored.
    EXPECT_NE(ReadBytes(OemPicture()), kSecret) << "an administrators-only file for every user";
    other.ExpectUntouched();
}

} // namespace

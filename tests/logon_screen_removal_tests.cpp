// Removal on the newer logon screens against a record someone changed, a removal that fails
// part-way, a failed second apply, an upgrade in place and Windows 7's resolution pictures.
#include "logon_screen_fixture.h"
#include "support/immutable_flag.h"
#include "support/marked_picture.h"
#include "support/processes.h"

#include "picture/jpeg_encoder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvanel;
using namespace orvanel::test;

namespace {

constexpr char kLogonScreenRecord[] = "SOFTWARE\\Orvanel\\LogonScreen";

// The path comes without a trailing backslash, which is why the callers put one before each name.
std::string SystemWindowsFolder() {
    char windows[MAX_PATH];
    ::GetSystemWindowsDirectoryA(windows, MAX_PATH);
    return windows;
}

// A file, an empty folder and keys and values that belong to others, which a record entry
// planted by hand names; none of them may change.
struct Victims {
    // These initialisers run before the constructor's body, which creates what they name.
    std::string file = SystemWindowsFolder() + "\\orvanel-victim.ini";
    std::string keptAside = SystemWindowsFolder() + "\\orvanel-victim-kept.ini";
    std::string folder = SystemWindowsFolder() + "\\orvanel-victim-folder";
    std::string emptyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\OrvanelVictim";
    std::string serviceKey = "SYSTEM\\CurrentControlSet\\Services\\OrvanelVictim";

    Victims() {
        WriteBytes(file, {'[', 'x', ']'});
        WriteBytes(keptAside, {'[', 'k', ']'});
        std::filesystem::create_directory(folder);
        // Writing a value in a subkey and deleting the subkey again leaves the parent key in
        // existence with nothing in it, the state in which a removal would take a key for a
        // leftover of its own.
        SetValue(emptyKey + "\\Sub", "x", Dword(1));
        DeleteTree(emptyKey + "\\Sub");
        SetValue(serviceKey, "ImagePath", Text("C:\\good.exe"));
        SetValue(serviceKey, "Start", Dword(3));
    }
    // Errors are ignored because a destructor must not throw, and because a victim may already be
    // gone when the test has failed. It also runs when an assertion leaves the test early, so
    // nothing stays behind in the Windows folder.
    ~Victims() {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        std::filesystem::remove(keptAside, ignored);
        std::filesystem::remove(folder, ignored);
        DeleteTree(emptyKey);
        DeleteTree(serviceKey);
    }

    // Contents are compared as well as existence, and the service's values as a whole, so a
    // rewritten, deleted or added value fails alike.
    void ExpectUntouched() const {
        EXPECT_EQ(ReadBytes(file), (std::vector<unsigned char>{'[', 'x', ']'}));
        EXPECT_EQ(ReadBytes(keptAside), (std::vector<unsigned char>{'[', 'k', ']'}));
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_TRUE(KeyExists(emptyKey));
        EXPECT_EQ(ValuesOf(serviceKey),
                  (Values{{"ImagePath", Text("C:\\good.exe")}, {"Start", Dword(3)}}));
    }
};

// Writes an entry of the record's shape by hand, with values of any type.
void PlantEntry(const std::string& entry, const Values& values) {
    // Only the values named are written; others in an existing entry stay. That lets a test spoil
    // one part of a real entry.
    for (const auto& [name, value] : values)
        SetValue(std::string(kLogonScreenRecord) + "\\" + entry, name, value);
}

// Takes exactly the bytes of the string, zeros inside it included, and adds no terminator.
// Registry text passed through here needs its own final zero.
Value Binary(const std::string& bytes) {
    return Value{REG_BINARY, std::vector<unsigned char>(bytes.begin(), bytes.end())};
}

// Entries naming what Orvanel never creates: a file, a kept-aside original, an empty folder, an
// empty key, and a service's value to delete or rewrite as another type.
void PlantForeignEntries(const Victims& victims) {
    // File and KeptAside have no number, so they replace whatever the record holds under those
    // names. The numbered entries use 7 and 8 to stand beside the real ones.
    SetValue(kLogonScreenRecord, "File", Text(victims.file));
    SetValue(kLogonScreenRecord, "KeptAside", Text(victims.keptAside));
    SetValue(kLogonScreenRecord, "CreatedFolder7", Text(victims.folder));
    SetValue(kLogonScreenRecord, "CreatedKey7", Text(victims.emptyKey));
    // A real key shared with other software, named as if Orvanel had made it.
    SetValue(kLogonScreenRecord, "CreatedKey8", Text("SOFTWARE\\Policies"));
    // A relative name that climbs out of its folder with dots, aimed at the victim file.
    SetValue(kLogonScreenRecord, "SetAside7", Text("..\\..\\..\\orvanel-victim.ini"));
    // Claims that Orvanel wrote the current ImagePath over an earlier binary value. Written
    // matches the live text with its final zero, 12 bytes in all, so a removal that only compares
    // the present value with Written would put the planted bytes in place.
    PlantEntry("Value7", {{"Key", Text(victims.serviceKey)},
                          {"Name", Text("ImagePath")},
                          {"Existed", Dword(1)},
                          {"Type", Dword(REG_BINARY)},
                          {"Data", Binary("evil")},
                          {"WrittenType", Dword(REG_SZ)},
                          {"Written", Binary(std::string("C:\\good.exe") + '\0')}});
    // Claims that Start did not exist before, which asks for its deletion. The bytes are the
    // number 3 in little-endian order, equal to the live value; the explicit length of 4 is needed
    // because the string would otherwise end at the first zero.
    PlantEntry("Value8", {{"Key", Text(victims.serviceKey)},
                          {"Name", Text("Start")},
                          {"Existed", Dword(0)},
                          {"WrittenType", Dword(REG_DWORD)},
                          {"Written", Binary(std::string("\3\0\0\0", 4))}});
}

// copy_file throws when the target exists, so a test that calls this again in the same scratch
// folder has to delete the photo first.
std::string CopyOfPhoto(const ScratchFolder& folder) {
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    return photo;
}

using LogonScreenRemoval = LogonScreen;

TEST_F(LogonScreenRemoval, EntriesPlantedInTheRecordReachNothingOrvanelDidNotMake) {
    const Victims victims;
    // Here the planted record is the only one. The removal must ignore it altogether, so the
    // record itself is still there afterwards.
    if (kind == LogonScreenKind::ClassicOnly) {
        // Orvanel keeps no record on this Windows, so it never replays one.
        PlantForeignEntries(victims);
        Run("/N");
        victims.ExpectUntouched();
        EXPECT_TRUE(KeyExists(kLogonScreenRecord));
        return;
    }
    PrepareEarlierState(kind);
    // Taken before the apply, with the victims already in place, so the final comparison asks for
    // exactly what the machine had.
    const MachineState before = CurrentState();
    Run(CopyOfPhoto(folder));
    // Planted after the apply, so that one removal meets real and foreign entries together and has
    // to tell them apart.
    PlantForeignEntries(victims);
    Run("/N");
    victims.ExpectUntouched();
    EXPECT_TRUE(KeyExists("SOFTWARE\\Policies"));
    EXPECT_TRUE(CurrentState() == before);
    // Orvanel's own folder must go even though the record's File now names someone else's file.
    EXPECT_FALSE(Exists(OwnFolder()));
}

// An entry that cannot be read says nothing of what was there: its value is left as it is,
// and the rest of the record is still given back.
TEST_F(LogonScreenRemoval, AMalformedEntryLeavesItsValueAndTheRestIsStillGivenBack) {
    if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "nothing set on this Windows";
    // Each case spoils the record's first entry in one way.
    const std::vector<std::pair<const char*, Values>> spoilings = {
        {"a text of another type", {{"Key", Binary("SOFTWARE")}}},
        {"a number of another type", {{"Existed", Text("1")}}},
        {"empty names", {{"Key", Text("")}, {"Name", Text("")}}},
        {"an earlier value as a registry link", {{"Existed", Dword(1)}, {"Type", Dword(REG_LINK)}}},
    };
    for (const auto& [spoiling, values] : spoilings) {
        SCOPED_TRACE(spoiling);
        Clean();
        PrepareEarlierState(kind);
        MachineState expected = CurrentState();
        Run(CopyOfPhoto(folder));
        const std::string entry = std::string(kLogonScreenRecord) + "\\Value0";
        const Values recorded = ValuesOf(entry).value();
        const std::string key(recorded.at("Key").data.begin(), recorded.at("Key").data.end() - 1);
        const std::string name(recorded.at("Name").data.begin(),
                               recorded.at("Name").data.end() - 1);
        (*expected.keys[key])[name] = ValuesOf(key)->at(name);
        PlantEntry("Value0", values);
        SetValue(kLogonScreenRecord, "File", Text(""));
        Run("/N");
        EXPECT_TRUE(CurrentState() == expected)
            << name << " as Orvanel wrote it, the rest as before";
        EXPECT_FALSE(Exists(OwnFolder()));
        Run("/N");
        EXPECT_TRUE(CurrentState() == expected) << "a second removal changes nothing";
        std::filesystem::remove(folder.File("photo.jpg"));
    }
}

// An administrator's own settings that hold exactly what Orvanel writes, for any kind, are
// theirs: a removal gives back only what the record holds.
TEST_F(LogonScreenRemoval, SettingsHoldingOrvanelsDataThatItNeverRecordedStay) {
    PrepareOrvanelLikeState();
    const MachineState before = CurrentState();
    Run(CopyOfPhoto(folder));
    Run("/N");
    EXPECT_TRUE(CurrentState() == before);
    Run("/N");
    EXPECT_TRUE(CurrentState() == before) << "a second removal changes nothing";
    EXPECT_FALSE(Exists(OwnFolder()));
}

// A removal stopped part-way by an undeletable file, then repeated: the second finishes the job
// and never undoes what the first already gave back.
TEST_F(LogonScreenRemoval, ARemovalThatFailsPartWayIsReportedAndASecondOneFinishesIt) {
    if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "nothing set on this Windows";
    const std::vector<std::pair<const char*, void (*)(LogonScreenKind)>> earlierStates = {
        {"other tools' values", PrepareEarlierState},
        {"values holding Orvanel's data", [](LogonScreenKind) { PrepareOrvanelLikeState(); }},
    };
    for (const auto& [earlier, prepare] : earlierStates) {
        SCOPED_TRACE(earlier);
        Clean();
        prepare(kind);
        const MachineState before = CurrentState();
        Run(CopyOfPhoto(folder));
        {
            const ImmutableFlag undeletable(OwnPicture());
            const auto [text, exitCode] = RunFailing("/N");
            EXPECT_EQ(exitCode, 1u);
            EXPECT_NE(text.find("\"" + OwnPicture() + "\""), std::string::npos) << text;
            EXPECT_TRUE(KeyExists(kLogonScreenRecord)) << "the record keeps what is still to do";
        }
        Run("/N");
        EXPECT_TRUE(CurrentState() == before);
        EXPECT_FALSE(Exists(OwnFolder()));
        std::filesystem::remove(folder.File("photo.jpg"));
    }
}

// By the second apply the file in the OEM folder is Orvanel's own first picture. If the failing
// run recorded that as the earlier file, the removal would bring back the wrong picture.
TEST_F(LogonScreenRemoval, TheWindows7OriginalSurvivesAFailedSecondApply) {
    if (kind != LogonScreenKind::OemBackground) GTEST_SKIP() << "Windows 7 only";
    PrepareEarlierState(kind);
    const MachineState before = CurrentState();
    Run(CopyOfPhoto(folder));
    const std::string bitmap = folder.File("second.bmp");
    WriteBytes(bitmap, BmpFileOf(MarkedPicture(90)));
    {
        // The second picture reaches Orvanel's folder but not the OEM background folder.
        const ImmutableFlag unwritable(OemPicture());
        // The second member of the result is the exit code; the message text is not checked here.
        EXPECT_EQ(RunFailing(bitmap).second, 1u);
    }
    Run("/N");
    EXPECT_TRUE(CurrentState() == before);
}

TEST_F(LogonScreenRemoval, ARecordFromBeforeAnUpgradeInPlaceIsHonoured) {
    if (kind != LogonScreenKind::OemBackground) GTEST_SKIP() << "starts on Windows 7";
    PrepareEarlierState(LogonScreenKind::OemBackground);
    // Both kinds get earlier values, since the first apply changes the settings of one and the
    // second apply those of the other. The snapshot below covers the two together.
    PrepareEarlierState(LogonScreenKind::PersonalizationCsp);
    const MachineState before = CurrentState();
    Run(CopyOfPhoto(folder));
    // The same machine, upgraded: Wine reports Windows 10 to the program from now on.
    const ReportedToTheProgram upgraded("win10");
    const std::string bitmap = folder.File("second.bmp");
    WriteBytes(bitmap, BmpFileOf(MarkedPicture(90)));
    Run(bitmap);
    // Without this check the test could pass as two ordinary Windows 7 applies if the reported
    // version had no effect.
    ASSERT_EQ(ValuesOf(kCspKey)->at("LockScreenImagePath"), Text(OwnPicture()))
        << "the program saw Windows 10";
    Run("/N");
    EXPECT_TRUE(CurrentState() == before);
    EXPECT_FALSE(Exists(OwnFolder()));
}

TEST_F(LogonScreenRemoval, Windows7ResolutionPicturesStepAsideAndComeBackByteForByte) {
    if (kind != LogonScreenKind::OemBackground) GTEST_SKIP() << "Windows 7 only";
    PrepareEarlierState(kind);
    // The names differ in case, so finding them must not depend on it. Each file has its own
    // digits between the JPEG start and end markers, so two files restored under each other's
    // names would be noticed.
    const std::map<std::string, std::vector<unsigned char>> resolutionPictures = {
        {"background1024x768.jpg", {0xFF, 0xD8, '1', '0', '2', '4', 0xFF, 0xD9}},
        {"Background1280x1024.JPG", {0xFF, 0xD8, '1', '2', '8', '0', 0xFF, 0xD9}}};
    for (const auto& [name, bytes] : resolutionPictures)
        WriteBytes(OemFolder() + "\\" + name, bytes);
    // Taken with the resolution pictures already in place, so they belong to the state that must
    // return.
    const MachineState before = CurrentState();
    Run(CopyOfPhoto(folder));
    for (const auto& [name, bytes] : resolutionPictures)
        EXPECT_FALSE(Exists(OemFolder() + "\\" + name)) << name << " would be shown instead";
    Run("/N");
    for (const auto& [name, bytes] : resolutionPictures)
        EXPECT_EQ(ReadBytes(OemFolder() + "\\" + name), bytes) << name;
    EXPECT_TRUE(CurrentState() == before);
    EXPECT_FALSE(Exists(OwnFolder()));
}

} // namespace

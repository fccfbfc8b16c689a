// The Explorer verb on the real HKEY_CLASSES_ROOT: the command written, shared file types, the
// toggle, extensions without a file type, failures, a stale executable path.
#include "platform/errors.h"
#include "shell/shell_verb.h"
#include "support/import_hook.h"
#include "support/read_only_key.h"
#include "support/registry_snapshot.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace orvanel;
using orvanel::test::ImportHook;
using orvanel::test::KeyExists;
using orvanel::test::ReadOnlyKey;
using orvanel::test::RegistrySnapshot;
using orvanel::test::SetRawValue;
using orvanel::test::SetStringValue;
using orvanel::test::StringValue;

namespace {

// Exercises the verb functions on the real registry, where an extension's default value names a
// file type and the verb's command lies under that type's shell\Orvanel\command. The fixture saves
// the three extension keys, and the tests point them at made-up types before registering, asking,
// removing or toggling. Because the verb belongs to the type, extensions that share one also share
// the verb. Hooks replace MessageBeep and SHChangeNotify and count calls in globals, which a test
// sets back to zero before the step it measures. The order of this array matters: the fixture's
// destructor matches it by index with existed_.
const char* const kExtensions[] = {".bmp", ".jpeg", ".jpg"};
constexpr char kBitmapType[] = "OrvanelTest.Bitmap";
constexpr char kJpegType[] = "OrvanelTest.Jpeg";
constexpr char kOtherJpegType[] = "OrvanelTest.OtherJpeg";
const char* const kTestTypes[] = {kBitmapType, kJpegType, kOtherJpegType};

// Globals, because the hooked system functions have fixed signatures with no room for a pointer to
// the test. The fixture's constructor resets them for each test.
int beeps = 0;
int notifications = 0;
bool notificationsAsExpected = true;

BOOL WINAPI CountBeep(UINT type) {
    ++beeps;
    return type == 0;
}

void WINAPI CountNotification(LONG event, UINT flags, LPCVOID item1, LPCVOID item2) {
    ++notifications;
    // The &= keeps a single wrong notification on record: later correct ones cannot turn the flag
    // back to true.
    notificationsAsExpected &=
        event == SHCNE_ASSOCCHANGED && flags == SHCNF_FLUSH && item1 == nullptr && item2 == nullptr;
}

// The empty value name stands for the key's default value, which is where Explorer looks for the
// command. Where it is missing, the result is the text "<absent>".
std::string Command(const std::string& type) {
    return StringValue(HKEY_CLASSES_ROOT, type + "\\shell\\Orvanel\\command", "");
}

// What the verb runs: this executable in quotes, a blank, and "%1" in quotes.
std::string ExpectedCommand() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The quotes keep a path with blanks together as one argument; Explorer replaces %1 with the
    // path of the chosen file.
    return std::string("\"") + path + "\" \"%1\"";
}

// Points the three picture extensions at test file types and puts everything back afterwards;
// counts beeps and shell notifications meanwhile.
class ShellVerbTest : public ::testing::Test {
protected:
    ShellVerbTest() {
        for (const char* ext : kExtensions) {
            // Noted before any test writes, so that the destructor can tell keys that were there
            // from those the tests made.
            existed_.push_back(KeyExists(HKEY_CLASSES_ROOT, ext));
            snapshots_.push_back(std::make_unique<RegistrySnapshot>(HKEY_CLASSES_ROOT, ext));
        }
        // Removes test types that an interrupted run may have left, since a verb still registered
        // there would turn the first toggle round.
        DeleteTestKeys();
        beeps = 0;
        notifications = 0;
        notificationsAsExpected = true;
    }
    ~ShellVerbTest() override {
        DeleteTestKeys();
        // Destroys the snapshots here, not later with the other members, so that the deletion of
        // keys that did not exist before comes last.
        snapshots_.clear();
        for (size_t i = 0; i < existed_.size(); ++i) {
            if (!existed_[i]) ::SHDeleteKeyA(HKEY_CLASSES_ROOT, kExtensions[i]);
        }
    }

    // Writes the extension's default value, which is the link from the extension to its file type.
    static void PointAt(const std::string& ext, const std::string& type) {
        SetStringValue(HKEY_CLASSES_ROOT, ext, "", type);
    }
    // The same type twice makes .jpeg and .jpg share one verb; two different types make them
    // independent. The type of .bmp is fixed.
    static void PointAll(const char* jpegType, const char* jpgType) {
        PointAt(".bmp", kBitmapType);
        PointAt(".jpeg", jpegType);
        PointAt(".jpg", jpgType);
    }
    static std::set<std::string> RegisteredExtensions() {
        std::set<std::string> registered;
        for (const char* ext : kExtensions) {
            // Asking is not free of effects: for an extension without a key it creates an empty
            // one, which the destructor removes again.
            if (IsShellVerbRegistered(ext)) registered.insert(ext);
        }
        return registered;
    }

    // Not among kExtensions and so without a snapshot; DeleteTestKeys removes it before and after
    // each test.
    static constexpr char kMadeUpExtension[] = ".orvaneltest";

private:
    static void DeleteTestKeys() {
        for (const char* type : kTestTypes)
            ::SHDeleteKeyA(HKEY_CLASSES_ROOT, type);
        ::SHDeleteKeyA(HKEY_CLASSES_ROOT, kMadeUpExtension);
    }

    std::vector<bool> existed_;
    std::vector<std::unique_ptr<RegistrySnapshot>> snapshots_;
    // Member initialisers run before the constructor's body, and members are destroyed after the
    // destructor's body, so both hooks cover the preparation and the restoring as well.
    ImportHook beepHook_{"user32.dll", "MessageBeep", reinterpret_cast<void*>(&CountBeep)};
    ImportHook notifyHook_{"shell32.dll", "SHChangeNotify",
                           reinterpret_cast<void*>(&CountNotification)};
};

// Expects a RegistryError whose text quotes the name of the value that could not be written. A
// key's default value has an empty name, hence the two quotes with nothing between them.
void ExpectDefaultValueWriteError(void (*action)(const std::string&), const char* ext) {
    try {
        action(ext);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(KindName(error.Kind()), "RegistryError");
        EXPECT_STREQ(error.what(), "'' の設定に失敗しました");
    }
}

// ---- Registering --------------------------------------------------------------------------------

TEST_F(ShellVerbTest, RegisterWritesOnlyTheCommandIntoTheFileTypesVerb) {
    PointAt(".bmp", kBitmapType);
    // An existing default verb, which registering must not replace with its own.
    SetStringValue(HKEY_CLASSES_ROOT, std::string(kBitmapType) + "\\shell", "", "open");

    RegisterShellVerb(".bmp");

    EXPECT_EQ(Command(kBitmapType), ExpectedCommand());
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, std::string(kBitmapType) + "\\shell", ""), "open");
    // The verb's key gets no default value, so Explorer shows the key's name, Orvanel, as the menu
    // text.
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, std::string(kBitmapType) + "\\shell\\Orvanel", ""),
              "<absent>");
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, ".bmp", ""), kBitmapType);
    EXPECT_TRUE(IsShellVerbRegistered(".bmp"));
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(notificationsAsExpected);
}

TEST_F(ShellVerbTest, TogglingOnWritesOneCommandForJpegAndJpgSharingAType) {
    PointAll(kJpegType, kJpegType);
    ToggleShellVerb();
    EXPECT_EQ(Command(kBitmapType), ExpectedCommand());
    EXPECT_EQ(Command(kJpegType), ExpectedCommand());
    EXPECT_EQ(RegisteredExtensions(), (std::set<std::string>{".bmp", ".jpeg", ".jpg"}));
    // One notification for each extension, not for each type: three, although only two commands
    // exist.
    EXPECT_EQ(notifications, 3);
    EXPECT_TRUE(notificationsAsExpected);
}

TEST_F(ShellVerbTest, TheVerbStaysOnAfterTheExecutableMovedAndPointsAtTheOldPlace) {
    PointAt(".bmp", kBitmapType);
    RegisterShellVerb(".bmp");
    // As written by the same program started from where it was before.
    const std::string oldCommand = "\"C:\\Old place\\Orvanel.exe\" \"%1\"";
    SetStringValue(HKEY_CLASSES_ROOT, std::string(kBitmapType) + "\\shell\\Orvanel\\command", "",
                   oldCommand);

    // The presence of the verb decides, not its content: a command naming another executable still
    // counts as registered.
    EXPECT_TRUE(IsShellVerbRegistered(".bmp"));
    EXPECT_EQ(Command(kBitmapType), oldCommand);
    // Registering again overwrites the old command, which is how a moved program puts its path
    // right.
    RegisterShellVerb(".bmp");
    EXPECT_EQ(Command(kBitmapType), ExpectedCommand());
}

// ---- The toggle ---------------------------------------------------------------------------------

// Turning the verb off visits ".bmp" and ".jpg" only: where ".jpeg" shares ".jpg"'s type the verb
// goes from all three with no beep; a ".jpeg" type of its own keeps it.
TEST_F(ShellVerbTest, TogglingOffRemovesTheVerbFromTheTypesOfBmpAndJpgOnly) {
    struct Case {
        const char* label;
        const char* jpegType;
        std::set<std::string> left;
    };
    for (const Case& c : {Case{"jpeg and jpg share a type", kJpegType, {}},
                          Case{"jpeg has its own type", kOtherJpegType, {".jpeg"}}}) {
        SCOPED_TRACE(c.label);
        PointAll(c.jpegType, kJpegType);
        SetStringValue(HKEY_CLASSES_ROOT, std::string(kJpegType) + "\\shell\\open\\command", "",
                       "viewer.exe \"%1\"");
        ToggleShellVerb();
        ASSERT_EQ(RegisteredExtensions().size(), 3u);
        beeps = 0;
        notifications = 0;

        ToggleShellVerb();

        EXPECT_EQ(RegisteredExtensions(), c.left);
        for (const char* type : {kBitmapType, kJpegType}) {
            EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::string(type) + "\\shell\\Orvanel"))
                << type;
            EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::string(type) + "\\shell")) << type;
        }
        EXPECT_EQ(
            StringValue(HKEY_CLASSES_ROOT, std::string(kJpegType) + "\\shell\\open\\command", ""),
            "viewer.exe \"%1\"");
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(notifications, 2);
        UnregisterShellVerb(".jpeg");
    }
}

TEST_F(ShellVerbTest, OnlyBmpDecidesWhetherTheToggleTurnsTheVerbOnOrOff) {
    struct Case {
        std::set<std::string> before;
        std::set<std::string> after;
    };
    const std::set<std::string> all = {".bmp", ".jpeg", ".jpg"};
    // With .jpg or both JPEG extensions on but .bmp off, the toggle completes the set; with .bmp
    // on it clears everything, whatever the others are. The result is thus all or nothing, never a
    // swap for each extension.
    for (const Case& c : {Case{{".jpg"}, all}, Case{{".jpeg", ".jpg"}, all}, Case{{".bmp"}, {}},
                          Case{{".bmp", ".jpg"}, {}}}) {
        // Separate types, so that .jpeg can be on while .jpg is off and the reverse.
        PointAll(kOtherJpegType, kJpegType);
        // Clears what the round before left registered. This may beep, but this test does not
        // count beeps.
        for (const char* ext : kExtensions)
            UnregisterShellVerb(ext);
        for (const std::string& ext : c.before)
            RegisterShellVerb(ext);
        ASSERT_EQ(RegisteredExtensions(), c.before);
        ToggleShellVerb();
        EXPECT_EQ(RegisteredExtensions(), c.after) << "registered before: " << c.before.size();
    }
}

// ---- Removing -----------------------------------------------------------------------------------

// The type's "shell" key is opened, never created; when it opens, the verb's deletion is tried and
// a deletion that fails beeps, also where there was no verb to delete.
TEST_F(ShellVerbTest, RemovingWhereThereIsNoVerbBeepsOnlyWhenTheTypeHasAShellKey) {
    struct Case {
        const char* label;
        bool shellKey;
        int beeps;
    };
    const std::string shell = std::string(kBitmapType) + "\\shell";
    for (const Case& c : {Case{"the type has no key at all", false, 0},
                          Case{"a shell key without the verb", true, 1}}) {
        SCOPED_TRACE(c.label);
        ::SHDeleteKeyA(HKEY_CLASSES_ROOT, kBitmapType);
        PointAt(".bmp", kBitmapType);
        if (c.shellKey) SetStringValue(HKEY_CLASSES_ROOT, shell, "", "open");
        beeps = 0;
        notifications = 0;

        UnregisterShellVerb(".bmp");

        EXPECT_EQ(beeps, c.beeps);
        // The notification goes out whether or not anything was deleted.
        EXPECT_EQ(notifications, 1);
        EXPECT_EQ(KeyExists(HKEY_CLASSES_ROOT, shell), c.shellKey);
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, shell + "\\Orvanel"));
    }
}

TEST_F(ShellVerbTest, ARemovalThatFailsBeepsAndLeavesTheVerb) {
    PointAt(".bmp", kBitmapType);
    RegisterShellVerb(".bmp");
    {
        // Held only in this block, so the removal inside it is refused. The checks after it read
        // the key without the lock.
        ReadOnlyKey lock(HKEY_CLASSES_ROOT, std::string(kBitmapType) + "\\shell\\Orvanel");
        UnregisterShellVerb(".bmp");
    }
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Command(kBitmapType), ExpectedCommand());
    // One from registering and one from the removal, which notifies even though it failed.
    EXPECT_EQ(notifications, 2);
}

// ---- Extensions without a file type
// --------------------------------------------------------------

TEST_F(ShellVerbTest, AnExtensionWithoutAFileTypeIsSkippedAndWritesNothing) {
    struct Case {
        const char* label;
        bool emptyDefaultValue;
    };
    for (const Case& c : {Case{"no default value", false}, Case{"empty default value", true}}) {
        SCOPED_TRACE(c.label);
        PointAll(kJpegType, kJpegType);
        ::SHDeleteKeyA(HKEY_CLASSES_ROOT, ".bmp");
        // Two ways to have no file type: a default value that is empty, or a key that exists only
        // through another value.
        if (c.emptyDefaultValue) {
            PointAt(".bmp", "");
        } else {
            SetStringValue(HKEY_CLASSES_ROOT, ".bmp", "other", "x");
        }
        // With an empty type name, a path such as type\shell would lead to a shell key directly
        // under the root. The root's default value and that key are therefore recorded, to show
        // that neither is touched.
        const std::string bmpDefault = StringValue(HKEY_CLASSES_ROOT, ".bmp", "");
        const std::string rootDefault = StringValue(HKEY_CLASSES_ROOT, "", "");
        const bool rootShellExisted = KeyExists(HKEY_CLASSES_ROOT, "shell");

        RegisterShellVerb(".bmp");
        EXPECT_FALSE(IsShellVerbRegistered(".bmp"));
        UnregisterShellVerb(".bmp");
        ToggleShellVerb(); // ".bmp" counts as off: the other two get the verb
        EXPECT_EQ(RegisteredExtensions(), (std::set<std::string>{".jpeg", ".jpg"}));

        EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, ".bmp", ""), bmpDefault);
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".bmp\\shell"));
        EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, "", ""), rootDefault);
        EXPECT_EQ(KeyExists(HKEY_CLASSES_ROOT, "shell"), rootShellExisted);
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(notifications, 2); // the toggle's two registrations only
        // .jpeg and .jpg share a type here, so one removal takes the verb from both and the next
        // round starts with it off. It also notifies, hence the reset after it.
        UnregisterShellVerb(".jpg");
        notifications = 0;
    }
}

TEST_F(ShellVerbTest, AskingAboutAnExtensionWithoutAKeyCreatesAnEmptyOne) {
    EXPECT_FALSE(IsShellVerbRegistered(kMadeUpExtension));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kMadeUpExtension));
    // The new key is bare: no file type has been made up for it.
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, kMadeUpExtension, ""), "<absent>");
}

// ---- Failures -----------------------------------------------------------------------------------

TEST_F(ShellVerbTest, WithoutAccessToTheExtensionTheVerbIsOffAndRegisteringFails) {
    PointAt(".bmp", kBitmapType);
    ReadOnlyKey lock(HKEY_CLASSES_ROOT, ".bmp");
    EXPECT_FALSE(IsShellVerbRegistered(".bmp"));
    // The extension's key is refused first, so registering stops before it gets to the file type:
    // the type has no shell key afterwards and no notification is sent.
    ExpectDefaultValueWriteError(RegisterShellVerb, ".bmp");
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, ".bmp", ""), kBitmapType);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::string(kBitmapType) + "\\shell"));
    EXPECT_EQ(notifications, 0);
}

TEST_F(ShellVerbTest, WithoutAccessToTheFileTypeRegisteringFailsAndTheExtensionKeepsItsType) {
    PointAt(".bmp", kBitmapType);
    SetStringValue(HKEY_CLASSES_ROOT, kBitmapType, "", "Bitmap picture");
    // Here the extension's key is open to writing and only the type's is locked, so the failure
    // comes one step later than in the test above, with the same error.
    ReadOnlyKey lock(HKEY_CLASSES_ROOT, kBitmapType);
    ExpectDefaultValueWriteError(RegisterShellVerb, ".bmp");
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, ".bmp", ""), kBitmapType);
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, kBitmapType, ""), "Bitmap picture");
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::string(kBitmapType) + "\\shell"));
    EXPECT_EQ(notifications, 0);
}

} // namespace

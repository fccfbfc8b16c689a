// The registry handle on the real registry: path rules, text values and their errors, deletion.
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/registry.h"
#include "support/read_only_key.h"
#include "support/registry_snapshot.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <functional>
#include <string>
#include <vector>

using namespace orvanel;
using orvanel::test::KeyExists;
using orvanel::test::ReadOnlyKey;
using orvanel::test::SetRawValue;
using orvanel::test::SetStringValue;
using orvanel::test::StringValue;

namespace {

// A fresh key of the test's own under HKEY_CURRENT_USER, used as the handle's root.
class RegistryTest : public ::testing::Test {
protected:
    // The key carries the running test's name, so tests do not share a key. A tree left behind by
    // an interrupted run is deleted before the key is created, so a test does not start with old
    // values.
    RegistryTest()
        : path_(std::string("Software\\OrvanelRegistryTests\\") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
        HKEY key = nullptr;
        ::RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &key, nullptr);
        // root_ owns the handle from here on; key is still null if the creation failed.
        root_.Reset(key);
    }
    ~RegistryTest() override {
        // The handle is closed before the deletion, as Windows removes a deleted key for good only
        // when its last handle is closed. RegDeleteKeyA refuses a key that has subkeys, so the
        // shared parent goes only when no other test's key is left in it.
        root_.Reset();
        ::SHDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
        ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\OrvanelRegistryTests");
    }

    HKEY Root() const { return root_.Get(); }
    // Paths here and in the helpers below start at the test's root, whatever key a RegistryHandle
    // has open, so the checks do not depend on the path rules being tested.
    bool Exists(const std::string& path) const { return KeyExists(Root(), path); }
    // RegCreateKeyExA makes missing levels too: "Parent\\Child\\Grandchild" gives three keys.
    void CreateKey(const std::string& path) const {
        HKEY key = nullptr;
        const LONG status = ::RegCreateKeyExA(Root(), path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                              nullptr, &key, nullptr);
        // Owned before the assertion, because a failing ASSERT_EQ returns at once. It leaves only
        // this helper; the calling test records the failure and goes on.
        const RegCloseKeyOnExit created(status == ERROR_SUCCESS ? key : nullptr);
        ASSERT_EQ(status, ERROR_SUCCESS);
    }
    // Text of a value in an existing key; "<absent>" when there is none.
    std::string Value(const std::string& path, const std::string& name) const {
        // An empty path means the root itself, and an empty name means a key's default value.
        return StringValue(Root(), path, name);
    }
    // The size passed is exactly that of bytes, so a terminating NUL counts only if the caller put
    // it in the string: "abc" is passed as 3 bytes, std::string("text\0", 5) as 5.
    void SetRaw(const std::string& name, DWORD type, const std::string& bytes) const {
        SetRawValue(Root(), "Values", name, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    }

private:
    std::string path_;
    RegCloseKeyOnExit root_;
};

// Passes only if action raises an Error of the right kind with exactly this message. An exception
// of another type is not caught here and fails the test through the framework.
void ExpectRegistryError(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        // Reached only when action returned normally.
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const Error& error) {
        EXPECT_EQ(KindName(error.Kind()), "RegistryError");
        EXPECT_STREQ(error.what(), message.c_str());
    }
}

// ---- Opening keys ------------------------------------------------------------------------------

TEST_F(RegistryTest, LeadingBackslashStartsAtTheRootOtherPathsBelowTheCurrentKey) {
    // The same value name is written in each key, so the text found later tells which key was
    // current at the time of the write.
    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("A", true)); // no key open yet: below the root
    ASSERT_TRUE(registry.OpenKey("B", true)); // below A
    registry.WriteString("v", "in B");
    // B is the current key here, yet the path must lead to C\D below the root.
    ASSERT_TRUE(registry.OpenKey("\\C\\D", true));
    registry.WriteString("v", "in D");
    ASSERT_TRUE(registry.OpenKey("\\A", false));
    registry.WriteString("v", "in A");

    EXPECT_EQ(Value("A\\B", "v"), "in B");
    EXPECT_EQ(Value("C\\D", "v"), "in D");
    EXPECT_EQ(Value("A", "v"), "in A");
    // This key would exist if the leading backslash had been ignored, and "B" would exist if the
    // second path had been taken from the root instead of from A.
    EXPECT_FALSE(Exists("A\\B\\C"));
    EXPECT_FALSE(Exists("B"));
}

TEST_F(RegistryTest, EmptyPathAndLoneBackslashOpenTheKeyTheyAreTakenFrom) {
    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("A", true));
    // Neither setting of canCreate may make a difference, since the key named by an empty path is
    // already there.
    for (bool canCreate : {false, true}) {
        ASSERT_TRUE(registry.OpenKey("", canCreate));
        registry.WriteString("empty path", canCreate ? "create" : "open");
    }
    // The second pass overwrites "open" with "create", so this shows that the last write landed in
    // A.
    EXPECT_EQ(Value("A", "empty path"), "create");

    for (bool canCreate : {false, true}) {
        // Unlike the empty path, this leaves A and makes the root the current key.
        ASSERT_TRUE(registry.OpenKey("\\", canCreate));
        registry.WriteString("lone backslash", canCreate ? "create" : "open");
    }
    EXPECT_EQ(Value("", "lone backslash"), "create");
    // A write that had stayed in A would show up here.
    EXPECT_EQ(Value("A", "lone backslash"), "<absent>");
}

TEST_F(RegistryTest, AFailedOpenKeepsThePreviousKeyAndCreatesNothing) {
    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("A", true));
    // One path is taken from A and the other from the root, so both ways of resolving a path are
    // tried with a missing key.
    EXPECT_FALSE(registry.OpenKey("Missing", false));
    EXPECT_FALSE(registry.OpenKey("\\Missing\\Deeper", false));
    // Writing raises an error when no key is open, so this also shows that the failed opens did
    // not close A.
    registry.WriteString("v", "still A");

    EXPECT_EQ(Value("A", "v"), "still A");
    EXPECT_FALSE(Exists("Missing"));
    EXPECT_FALSE(Exists("A\\Missing"));
}

TEST_F(RegistryTest, CreatesEveryMissingLevelAsAnOrdinaryKey) {
    RegistryHandle registry(Root());
    // Three levels are missing, and one call has to create them all.
    ASSERT_TRUE(registry.OpenKey("\\X\\Y\\Z", true));
    EXPECT_TRUE(Exists("X\\Y\\Z"));

    // A volatile key refuses ordinary subkeys; that refusal is how a volatile key shows.
    // True when a key of these options could be created (it is closed again at once).
    const auto canCreate = [this](const char* path, DWORD options) {
        HKEY key = nullptr;
        const LONG status = ::RegCreateKeyExA(Root(), path, 0, nullptr, options, KEY_ALL_ACCESS,
                                              nullptr, &key, nullptr);
        // Closes the handle when the lambda returns; a failed creation leaves nothing to close.
        const RegCloseKeyOnExit created(status == ERROR_SUCCESS ? key : nullptr);
        return status == ERROR_SUCCESS;
    };
    // The next two lines prove the method itself: a volatile key can be made, and it does refuse
    // an ordinary child. Without that, the successes in the loop would say nothing.
    ASSERT_TRUE(canCreate("Volatile", REG_OPTION_VOLATILE));
    ASSERT_FALSE(canCreate("Volatile\\Child", REG_OPTION_NON_VOLATILE));
    // Each level is tried by itself, because the levels in between could have been created with
    // other options than the last one.
    for (const char* path : {"X\\Child", "X\\Y\\Child", "X\\Y\\Z\\Child"}) {
        ASSERT_TRUE(canCreate(path, REG_OPTION_NON_VOLATILE)) << path;
    }
}

TEST_F(RegistryTest, AKeyWithoutFullAccessDoesNotOpenButExists) {
    CreateKey("Locked");
    CreateKey("Open");
    // The lock is a local of the test, so it ends before the fixture's destructor deletes the
    // tree.
    ReadOnlyKey lock(Root(), "Locked");
    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("Open", false));
    EXPECT_FALSE(registry.OpenKey("\\Locked", false));
    // Permission to create does not help: the key exists, and what is missing is access to it.
    EXPECT_FALSE(registry.OpenKey("\\Locked", true));
    // The answer is about existence alone, so true here does not promise that OpenKey will
    // succeed.
    EXPECT_TRUE(registry.KeyExists("\\Locked"));
    EXPECT_TRUE(registry.KeyExists("\\Open"));
    EXPECT_FALSE(registry.KeyExists("\\Missing"));
    EXPECT_FALSE(registry.KeyExists("Locked")); // below the current key "Open"
    // Lands in "Open", so neither the refused opens nor the KeyExists calls changed the current
    // key.
    registry.WriteString("v", "still Open");
    EXPECT_EQ(Value("Open", "v"), "still Open");
}

TEST_F(RegistryTest, MovingAHandleMovesItsCurrentKey) {
    RegistryHandle first(Root());
    ASSERT_TRUE(first.OpenKey("A", true));
    RegistryHandle second = std::move(first);
    // No OpenKey call on second: the open key came over with the move.
    second.WriteString("v", "moved");
    EXPECT_EQ(Value("A", "v"), "moved");
    second.CloseKey();
    // After CloseKey a write fails just as on a handle that never opened a key.
    ExpectRegistryError([&] { second.WriteString("v", "x"); }, "'v' の設定に失敗しました");
}

// ---- Reading ------------------------------------------------------------------------------------

TEST_F(RegistryTest, ReadStringGivesTheTextUpToItsFirstNul) {
    // Counting numbers, "0,1,2,...", up to at least 100000 characters. The text does not repeat
    // itself, so a piece that is lost, doubled or out of place would make the comparison fail.
    const std::string longText = [] {
        std::string text;
        for (int i = 0; text.size() < 100000; ++i)
            text += std::to_string(i) + ',';
        return text;
    }();
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
        std::string expected;
    };
    // The explicit lengths keep NULs that a plain literal would lose: std::string("ab\0cd\0", 6)
    // holds six bytes, and reading must stop after "ab". Expandable text comes back with its
    // variable names unexpanded. A value without data reads as empty whatever its type.
    const std::vector<Case> cases = {
        {"plain", REG_SZ, std::string("text\0", 5), "text"},
        {"no terminating NUL", REG_SZ, "abc", "abc"},
        {"embedded NUL", REG_SZ, std::string("ab\0cd\0", 6), "ab"},
        {"expandable", REG_EXPAND_SZ, std::string("%SystemRoot%\\x\0", 15), "%SystemRoot%\\x"},
        {"NUL only", REG_SZ, std::string("\0", 1), ""},
        {"string without data", REG_SZ, "", ""},
        {"DWORD without data", REG_DWORD, "", ""},
        {"binary without data", REG_BINARY, "", ""},
        {"multi-string without data", REG_MULTI_SZ, "", ""},
        {"double-byte", REG_SZ, std::string("C:\\表示\\壁紙.bmp") + '\0', "C:\\表示\\壁紙.bmp"},
        {"long", REG_SZ, longText + '\0', longText},
        {"long without terminating NUL", REG_SZ, longText, longText},
        {"", REG_SZ, std::string("default\0", 8), "default"},
    };
    for (const Case& c : cases)
        SetRaw(c.name, c.type, c.bytes);

    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("Values", false));
    for (const Case& c : cases)
        EXPECT_EQ(registry.ReadString(c.name), c.expected) << c.name;
    // A missing value gives the same result as an empty one; ReadString alone cannot tell them
    // apart.
    EXPECT_EQ(registry.ReadString("absent"), "");
}

TEST_F(RegistryTest, ReadStringWithoutAnOpenKeyIsEmptyEvenWhenTheRootHasTheValue) {
    // The value lies where a fallback to the root would find it.
    SetStringValue(Root(), "", "v", "in the root");
    RegistryHandle registry(Root());
    // OpenKey takes a path from the root when no key is open, but reading a value does not do so.
    EXPECT_EQ(registry.ReadString("v"), "");
}

TEST_F(RegistryTest, ReadStringRefusesOtherTypesWithData) {
    const DWORD number = 1;
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"TileWallpaper", REG_DWORD, std::string(reinterpret_cast<const char*>(&number), 4)},
        {"binary", REG_BINARY, std::string("\x01\x02", 2)},
        {"multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"none", REG_NONE, "x"},
        {"", REG_DWORD, std::string(reinterpret_cast<const char*>(&number), 4)},
    };
    for (const Case& c : cases)
        SetRaw(c.name, c.type, c.bytes);

    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("Values", false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRegistryError([&] { return registry.ReadString(c.name); },
                            "'" + std::string(c.name) + "' のデータ型が不正です");
    }
}

TEST_F(RegistryTest, ReadingAndWritingAKeyDeletedUnderTheHandleFail) {
    SetStringValue(Root(), "Doomed", "Wallpaper", "x");
    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("Doomed", false));
    ASSERT_EQ(::RegDeleteKeyA(Root(), "Doomed"), ERROR_SUCCESS);

    ExpectRegistryError([&] { return registry.ReadString("Wallpaper"); },
                        "'Wallpaper' の取得に失敗しました");
    ExpectRegistryError([&] { registry.WriteString("Wallpaper", "y"); },
                        "'Wallpaper' の設定に失敗しました");
    EXPECT_FALSE(registry.DeleteValue("Wallpaper"));
}

// ---- Writing and deleting values ---------------------------------------------------------------

TEST_F(RegistryTest, WriteStringStoresAStringValueWithItsTerminatingNul) {
    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("A", true));
    for (const std::string text : {"", "0", "C:\\表示\\壁紙.bmp"}) {
        registry.WriteString("v", text);
        HKEY key = nullptr;
        // The value is read back with plain registry calls, since the size and the terminating NUL
        // matter here, not just the text.
        ASSERT_EQ(::RegOpenKeyExA(Root(), "A", 0, KEY_READ, &key), ERROR_SUCCESS);
        RegCloseKeyOnExit stored(key);
        // Eight bytes more than the text, filled with 'x', leave room for a value stored too long,
        // and a missing NUL would not look like one. For "0" the buffer has 9 bytes, and 2 must be
        // reported: '0' and NUL.
        std::vector<char> data(text.size() + 8, 'x');
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(data.size());
        ASSERT_EQ(::RegQueryValueExA(key, "v", nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                     &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(size, text.size() + 1);
        EXPECT_EQ(std::string(data.data(), text.size() + 1), text + '\0');
    }
    // The empty name writes the key's default value.
    registry.WriteString("", "default");
    EXPECT_EQ(Value("A", ""), "default");
}

TEST_F(RegistryTest, WriteStringWithoutAnOpenKeyFailsNamingTheValue) {
    RegistryHandle registry(Root());
    ExpectRegistryError([&] { registry.WriteString("WallpaperStyle", "0"); },
                        "'WallpaperStyle' の設定に失敗しました");
    ExpectRegistryError([&] { registry.WriteString("", "x"); }, "'' の設定に失敗しました");
    // The failed write must not have ended up in the root instead.
    EXPECT_EQ(Value("", "WallpaperStyle"), "<absent>");
}

TEST_F(RegistryTest, DeleteValueSaysWhetherThereWasOne) {
    SetStringValue(Root(), "A", "v", "x");
    RegistryHandle registry(Root());
    EXPECT_FALSE(registry.DeleteValue("v")); // no key open
    ASSERT_TRUE(registry.OpenKey("A", false));
    EXPECT_TRUE(registry.DeleteValue("v"));
    EXPECT_EQ(Value("A", "v"), "<absent>");
    // The first call removed the value, so the same call now answers false.
    EXPECT_FALSE(registry.DeleteValue("v"));
}

// ---- Deleting keys ------------------------------------------------------------------------------

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTree) {
    // Twenty siblings, each with two more levels below it. Deleting a subkey moves the later ones
    // up in the enumeration, so a loop that also advanced its index would leave some behind.
    for (int i = 0; i < 20; ++i) {
        const std::string child = "Doomed\\Child" + std::to_string(i);
        SetStringValue(Root(), child + "\\Deep\\Deeper", "v", "x");
        SetStringValue(Root(), child, "v", "x");
    }
    SetStringValue(Root(), "Doomed", "v", "x");
    CreateKey("Kept\\Child");

    RegistryHandle registry(Root());
    EXPECT_TRUE(registry.DeleteKey("\\Doomed"));
    EXPECT_FALSE(Exists("Doomed"));
    EXPECT_TRUE(Exists("Kept\\Child"));
    // The tree is gone, and deleting a missing key gives false.
    EXPECT_FALSE(registry.DeleteKey("\\Doomed"));
}

TEST_F(RegistryTest, DeleteKeyTakesPathsLikeOpenKey) {
    // The same names exist below Parent and below the root, so a path taken from the wrong place
    // would delete the other tree.
    CreateKey("Parent\\Child\\Grandchild");
    CreateKey("Child\\Grandchild");
    RegistryHandle registry(Root());
    ASSERT_TRUE(registry.OpenKey("Parent", false));
    EXPECT_TRUE(registry.DeleteKey("Child")); // below the current key
    EXPECT_FALSE(Exists("Parent\\Child"));
    EXPECT_TRUE(Exists("Child\\Grandchild"));
    EXPECT_TRUE(registry.DeleteKey("\\Child")); // from the root
    EXPECT_FALSE(Exists("Child"));
    // Parent was the current key throughout and must outlive the deletion of its child.
    EXPECT_TRUE(Exists("Parent"));
}

TEST_F(RegistryTest, DeleteKeyNeverDeletesTheKeyAPathIsTakenFrom) {
    CreateKey("Parent\\Child");
    RegistryHandle registry(Root());
    // With no key open, the empty path stands for the root, as the lone backslash does on the next
    // line.
    EXPECT_FALSE(registry.DeleteKey(""));
    EXPECT_FALSE(registry.DeleteKey("\\"));
    ASSERT_TRUE(registry.OpenKey("Parent", false));
    // Now the empty path stands for Parent.
    EXPECT_FALSE(registry.DeleteKey(""));
    // Checking the child shows that the refused calls did not empty the key either.
    EXPECT_TRUE(Exists("Parent\\Child"));
}

TEST_F(RegistryTest, DeleteKeyLeavesWhatItCannotEmptyAndDeletesTheRest) {
    CreateKey("Doomed\\Locked\\Inner");
    CreateKey("Doomed\\Free\\Inner");
    {
        // The block ends the lock before the remaining keys are looked at.
        ReadOnlyKey lock(Root(), "Doomed\\Locked");
        RegistryHandle registry(Root());
        // False does not mean that nothing was deleted: the part that could be removed is gone.
        EXPECT_FALSE(registry.DeleteKey("Doomed"));
    }
    // Inner survives below the locked key. Windows does not delete a key that still has subkeys,
    // so Locked and Doomed stay too.
    EXPECT_TRUE(Exists("Doomed\\Locked\\Inner"));
    EXPECT_FALSE(Exists("Doomed\\Free"));
}

} // namespace

// The logon wallpaper values on the real logon desktop key: writing, reading back, normalising.
#include "picture/picture_kind.h"
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "support/option_changes.h"
#include "support/read_only_key.h"
#include "support/registry_snapshot.h"
#include "wallpaper/logon_values.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

using namespace orvanel;
using orvanel::test::ChangesFromDesign;
using orvanel::test::DeleteRawValue;
using orvanel::test::kLogonDesktopKey;
using orvanel::test::ReadOnlyKey;
using orvanel::test::RegistrySnapshot;
using orvanel::test::SetRawValue;
using orvanel::test::SetStringValue;
using orvanel::test::StringValue;

namespace {

// Checks how the logon options become five string values on the real key and how those values turn
// back into options, then how a path's extension decides the picture kind. Each fixture test
// starts from a key without the five values, stores what it needs, calls WriteLogonValues or
// ReadLogonOptions and compares the outcome by text. Read-back is measured against
// kDesignedLogonOptions, so a field it leaves alone does not show up as a change. The key is
// machine-wide state shared by the tests, which is why the fixture takes a snapshot before
// touching it.
const char* const kLogonValueNames[] = {"Wallpaper", "WallpaperStyle", "TileWallpaper",
                                        "WallpaperOriginX", "WallpaperOriginY"};

// Starts every test with none of the five values and puts the key back as it was afterwards.
class LogonValuesTest : public ::testing::Test {
protected:
    // The snapshot member is already built when this body runs, so it holds the values as they
    // were before the deletions here.
    LogonValuesTest() {
        for (const char* name : kLogonValueNames)
            DeleteRawValue(HKEY_USERS, kLogonDesktopKey, name);
        DeleteRecord();
    }
    // Runs before the snapshot member is destroyed, so the record goes first and the key is put
    // back after it.
    ~LogonValuesTest() override { DeleteRecord(); }
    // The record of the values before Orvanel, which every write keeps.
    static void DeleteRecord() {
        // The 64-bit view is named outright so that a 32-bit build of the tests deletes the same
        // keys as a 64-bit one.
        for (const char* key :
             {"SOFTWARE\\Orvanel\\LogonDesktop", "SOFTWARE\\Orvanel\\LogonDesktopJournal"})
            orvanel::test::DeleteKeyTree(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
    }
    // A missing value comes back as "<absent>" and an empty one as "", so the tests can tell
    // deletion from writing empty text.
    static std::string Stored(const char* name) {
        return StringValue(HKEY_USERS, kLogonDesktopKey, name);
    }
    static void Store(const char* name, const std::string& text) {
        SetStringValue(HKEY_USERS, kLogonDesktopKey, name, text);
    }
    // Exactly these of the five values, no others.
    static void StoreOnly(const std::map<std::string, std::string>& values) {
        // Deletes all five first, since a value left from the previous case in a loop would
        // otherwise be read as part of this one.
        for (const char* name : kLogonValueNames)
            DeleteRawValue(HKEY_USERS, kLogonDesktopKey, name);
        for (const auto& [name, text] : values)
            Store(name.c_str(), text);
    }
    // Stores a value of the wrong type, as the program itself writes only strings.
    static void StoreNumber(const char* name, DWORD number) {
        SetRawValue(HKEY_USERS, kLogonDesktopKey, name, REG_DWORD, &number, sizeof number);
    }
    // All five values by name, for whole-key comparisons.
    static std::map<std::string, std::string> AllStored() {
        // Holds an entry for each of the five names even when the value is missing. Comparing the
        // map therefore also finds a value that should have been deleted.
        std::map<std::string, std::string> values;
        for (const char* name : kLogonValueNames)
            values[name] = Stored(name);
        return values;
    }

private:
    RegistrySnapshot snapshot_{HKEY_USERS, kLogonDesktopKey};
};

using Values = std::map<std::string, std::string>;

// ---- Writing ------------------------------------------------------------------------------------

TEST_F(LogonValuesTest, WritesFiveStringValuesFromTheOptions) {
    // The origins are written as the text they are: "abc" is stored although it is not a number.
    WriteLogonValues(ToWide("C:\\Pics\\壁紙.bmp"), LogonOptions{0, true, true, "100", "abc"});
    EXPECT_EQ(AllStored(), (Values{{"Wallpaper", "C:\\Pics\\壁紙.bmp"},
                                   {"WallpaperStyle", "2"},
                                   {"TileWallpaper", "0"},
                                   {"WallpaperOriginX", "100"},
                                   {"WallpaperOriginY", "abc"}}));
}

// The style depends on stretching alone and the tile on the display method alone. Only method 0
// gives tile "0"; method 1 and the unselected -1 both give "1".
TEST_F(LogonValuesTest, StyleAndTileFollowStretchAndDisplayMethod) {
    struct Case {
        int displayMethod;
        bool stretch;
        const char* style;
        const char* tile;
    };
    for (const Case& c :
         {Case{0, false, "0", "0"}, Case{1, false, "0", "1"}, Case{-1, true, "2", "1"}}) {
        SCOPED_TRACE(c.displayMethod);
        WriteLogonValues(ToWide("a.bmp"),
                         LogonOptions{c.displayMethod, c.stretch, false, "0", "0"});
        EXPECT_EQ(Stored("WallpaperStyle"), c.style);
        EXPECT_EQ(Stored("TileWallpaper"), c.tile);
    }
}

// The options carry "7" and "8", but without a position they are not written. With just one origin
// present, the other deletion meets a missing value, which must not count as a failure.
TEST_F(LogonValuesTest, WithoutAPositionBothOriginsAreDeletedEvenWhenOnlyOneExisted) {
    for (const char* present : {"WallpaperOriginX", "WallpaperOriginY"}) {
        SCOPED_TRACE(present);
        Store(present, "5");
        WriteLogonValues(ToWide("a.bmp"), LogonOptions{1, false, false, "7", "8"});
        EXPECT_EQ(Stored("WallpaperOriginX"), "<absent>");
        EXPECT_EQ(Stored("WallpaperOriginY"), "<absent>");
    }
}

TEST_F(LogonValuesTest, AnEmptyWallpaperIsWrittenAsEmptyText) {
    Store("Wallpaper", "C:\\old.bmp");
    WriteLogonValues(ToWide(""), LogonOptions{1, false, false, "0", "0"});
    EXPECT_EQ(Stored("Wallpaper"), "");
}

// The designed options have no display method selected, so the number 0 becomes the string "1" and
// both the type and the content show the write.
TEST_F(LogonValuesTest, AWriteOfAnotherTypeIsReplacedByAString) {
    StoreNumber("TileWallpaper", 0);
    WriteLogonValues(ToWide("a.bmp"), kDesignedLogonOptions);
    EXPECT_EQ(Stored("TileWallpaper"), "1");
}

// ---- Reading back -------------------------------------------------------------------------------

TEST_F(LogonValuesTest, ReadBackSetsOnlyWhatTheValuesSay) {
    // The changes list what differs from the designed options after reading, in a fixed order. The
    // method appears in each case because the designed one is -1 and a completed read sets 0 or 1.
    struct Case {
        const char* label;
        Values stored;
        std::vector<std::string> changes;
    };
    // Texts are compared exactly and not as numbers: "0" selects method 0 but "00" and " 0" do
    // not, and "02" does not stretch. Origin X decides about the position: "100" without Y turns
    // it on with an empty Y, while an empty X with Y "5" leaves it off.
    const std::vector<Case> cases = {
        {"nothing stored", {}, {"method 1"}},
        {"tile exactly 0", {{"TileWallpaper", "0"}}, {"method 0"}},
        {"tile 00", {{"TileWallpaper", "00"}}, {"method 1"}},
        {"tile blank 0", {{"TileWallpaper", " 0"}}, {"method 1"}},
        {"tile empty", {{"TileWallpaper", ""}}, {"method 1"}},
        {"style 2", {{"WallpaperStyle", "2"}}, {"method 1", "stretch on"}},
        {"style 1", {{"WallpaperStyle", "1"}}, {"method 1"}},
        {"style 02", {{"WallpaperStyle", "02"}}, {"method 1"}},
        {"both origins",
         {{"WallpaperOriginX", "100"}, {"WallpaperOriginY", "-20"}},
         {"method 1", "position on", "x '100'", "y '-20'"}},
        {"origin X without Y",
         {{"WallpaperOriginX", "100"}},
         {"method 1", "position on", "x '100'", "y ''"}},
        {"origin X not a number",
         {{"WallpaperOriginX", "abc"}},
         {"method 1", "position on", "x 'abc'", "y ''"}},
        {"empty origin X", {{"WallpaperOriginX", ""}, {"WallpaperOriginY", "5"}}, {"method 1"}},
        {"origin Y alone", {{"WallpaperOriginY", "5"}}, {"method 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreOnly(c.stored);
        // Starts afresh for each case, because reading never turns stretching off and one case's
        // result would carry over to the next.
        LogonOptions options = kDesignedLogonOptions;
        ReadLogonOptions(options);
        EXPECT_EQ(ChangesFromDesign(options), c.changes);
    }
}

// The display method and the position flag are always set, stretching only ever turned on, and
// the origins only when the position is given: what the values do not say keeps what it held.
TEST_F(LogonValuesTest, ReadBackLeavesWhatTheValuesDoNotSay) {
    StoreOnly({});
    LogonOptions options{0, true, true, "5", "6"};
    ReadLogonOptions(options);
    EXPECT_EQ(options.displayMethod, 1);
    EXPECT_TRUE(options.stretch);
    EXPECT_FALSE(options.positionGiven);
    EXPECT_EQ(options.originX, "5");
    EXPECT_EQ(options.originY, "6");
}

// Reading goes tile, style, then origin X, and an error leaves the fields set so far. With a
// number in WallpaperOriginX, tile "0" and style "2" have been taken, so method 0 and stretching
// remain while the position is not set.
TEST_F(LogonValuesTest, ReadBackStopsAtAValueOfAnotherType) {
    struct Case {
        const char* numberValue;
        std::vector<std::string> changes;
    };
    for (const Case& c : {Case{"TileWallpaper", {}}, Case{"WallpaperStyle", {"method 0"}},
                          Case{"WallpaperOriginX", {"method 0", "stretch on"}}}) {
        SCOPED_TRACE(c.numberValue);
        // Storing both as strings again also replaces the number that the previous pass left in
        // one of them.
        Store("TileWallpaper", "0");
        Store("WallpaperStyle", "2");
        StoreNumber(c.numberValue, 100);
        LogonOptions options = kDesignedLogonOptions;
        try {
            ReadLogonOptions(options);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(KindName(error.Kind()), "RegistryError");
            EXPECT_EQ(error.what(), std::string("'") + c.numberValue + "' のデータ型が不正です");
        }
        EXPECT_EQ(ChangesFromDesign(options), c.changes);
    }
}

// The error comes at the first value read, so the method keeps its designed -1. Writing treats
// that like any method other than 0 and stores tile "1".
TEST_F(LogonValuesTest, AfterAStoppedReadBackNoDisplayMethodIsSelectedAndApplyingWritesTile1) {
    StoreNumber("TileWallpaper", 0);
    LogonOptions options = kDesignedLogonOptions;
    EXPECT_THROW(ReadLogonOptions(options), Error);
    EXPECT_EQ(options.displayMethod, -1);
    WriteLogonValues(ToWide("a.bmp"), options);
    EXPECT_EQ(Stored("TileWallpaper"), "1");
}

// Reading back and applying at once, as a command-line run does: only "Wallpaper" changes and
// the options come out normalised.
TEST_F(LogonValuesTest, ApplyingTheReadBackOptionsNormalisesThem) {
    struct Case {
        const char* label;
        Values stored;
        Values applied; // the four option values afterwards
    };
    // What reading an empty key and writing the result gives: method 1 without stretching, and no
    // position, so both origins are deleted.
    const Values untouched = {{"TileWallpaper", "1"},
                              {"WallpaperStyle", "0"},
                              {"WallpaperOriginX", "<absent>"},
                              {"WallpaperOriginY", "<absent>"}};
    // Takes the changes by value and copies untouched, so one case cannot alter the expectation of
    // another.
    auto with = [&](Values changes) {
        Values values = untouched;
        for (const auto& [name, text] : changes)
            values[name] = text;
        return values;
    };
    // Spellings that reading does not recognise come out as the plain ones: tile "00" is read as
    // method 1 and written as "1". A missing Y beside X "100" is read as empty text and written
    // that way, while an empty X with Y "5" ends with both deleted.
    const std::vector<Case> cases = {
        {"nothing stored", {}, untouched},
        {"tile 0 stays", {{"TileWallpaper", "0"}}, with({{"TileWallpaper", "0"}})},
        {"tile 00", {{"TileWallpaper", "00"}}, untouched},
        {"tile blank 0", {{"TileWallpaper", " 0"}}, untouched},
        {"style 2 stays", {{"WallpaperStyle", "2"}}, with({{"WallpaperStyle", "2"}})},
        {"style 1", {{"WallpaperStyle", "1"}}, untouched},
        {"origin Y without X", {{"WallpaperOriginX", ""}, {"WallpaperOriginY", "5"}}, untouched},
        {"origin X without Y",
         {{"WallpaperOriginX", "100"}},
         with({{"WallpaperOriginX", "100"}, {"WallpaperOriginY", ""}})},
        {"both origins",
         {{"WallpaperOriginX", "-3"}, {"WallpaperOriginY", "4"}},
         with({{"WallpaperOriginX", "-3"}, {"WallpaperOriginY", "4"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreOnly(c.stored);
        LogonOptions options = kDesignedLogonOptions;
        ReadLogonOptions(options);
        WriteLogonValues(ToWide("C:\\Pics\\new.bmp"), options);

        Values expected = c.applied;
        expected["Wallpaper"] = "C:\\Pics\\new.bmp";
        EXPECT_EQ(AllStored(), expected);
    }
}

// A user without full access to the key: nothing reads back, the first write fails.
TEST_F(LogonValuesTest, WithoutAccessTheReadBackFindsNothingAndTheFirstWriteFails) {
    Store("TileWallpaper", "0");
    Store("WallpaperStyle", "2");
    Store("WallpaperOriginX", "10");
    const Values before = AllStored();
    // Taken after the values are stored, which needs write access. It is destroyed at the end of
    // the test, before the fixture puts the key back.
    ReadOnlyKey lock(HKEY_USERS, kLogonDesktopKey);

    LogonOptions options = kDesignedLogonOptions;
    // No error is raised here. The stored tile "0" would have given method 0, so method 1 shows
    // that the values were treated as not there.
    ReadLogonOptions(options);
    EXPECT_EQ(ChangesFromDesign(options), (std::vector<std::string>{"method 1"}));

    try {
        WriteLogonValues(ToWide("a.bmp"), LogonOptions{0, true, true, "1", "2"});
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(KindName(error.Kind()), "RegistryError");
        // The style is the first value to be written, so a refusal there comes before any of the
        // others has changed. The comparison below relies on this.
        EXPECT_STREQ(error.what(), "'WallpaperStyle' の設定に失敗しました");
    }
    // Reading the values for the comparison still works under the lock, which takes away only the
    // further access that the program asks for.
    EXPECT_EQ(AllStored(), before);
}

// ---- Which paths are converted ------------------------------------------------------------------

TEST(PictureKindOf, TakesTheLastExtensionIgnoringCase) {
    struct Case {
        const char* path;
        PictureKind kind;
    };
    constexpr PictureKind jpeg = PictureKind::Jpeg;
    constexpr PictureKind bitmap = PictureKind::Bitmap;
    constexpr PictureKind none = PictureKind::None;
    // Only the text after the last dot of the file name counts: A.jpg.bmp is a bitmap, while a dot
    // in a folder name, as in Pics.jpg\A, gives nothing. The match is exact apart from case, so
    // .jpe and a trailing space are refused. In code page 932 the second byte of 表 is the same as
    // a backslash, which must not upset the search.
    for (const Case& c :
         {Case{"C:\\Pics\\A.JPG", jpeg}, Case{"C:\\Pics\\A.jpg", jpeg},
          Case{"C:\\Pics\\A.jpeg", jpeg}, Case{"a.JpEg", jpeg}, Case{"C:photo.jpg", jpeg},
          Case{"C:\\写真\\表.JPG", jpeg}, Case{"C:\\Pics\\A.jpe", none},
          Case{"C:\\Pics\\A.png", none}, Case{"C:\\Pics\\A.jpg.bmp", bitmap},
          Case{"C:\\Pics.jpg\\A", none}, Case{"C:\\Pics\\A.jpg ", none}, Case{"jpg", none},
          Case{"", none}, Case{"C:\\Pics\\A.BMP", bitmap}, Case{"C:\\写真\\表.bMp", bitmap},
          Case{"C:\\Pics.bmp\\A", none}, Case{"C:\\Pics\\A.bmp.jpg", jpeg}, Case{"bmp", none}}) {
        EXPECT_EQ(PictureKindOf(c.path), c.kind) << c.path;
    }
}

} // namespace

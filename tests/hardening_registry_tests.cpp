// Registry values of every other shape where the program reads text: the logon desktop key
// through the read-back, and the current user's desktop wallpaper through the window's command.
#include "forms/application.h"
#include "platform/errors.h"
#include "support/dialog_answerer.h"
#include "support/option_changes.h"
#include "support/registry_snapshot.h"
#include "ui/form1.h"
#include "wallpaper/logon_values.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Opened under HKEY_CURRENT_USER, while the logon values are reached through kLogonDesktopKey
// under HKEY_USERS.
constexpr char kDesktopKey[] = "Control Panel\\desktop";
// Deleted before each HostileLogonValues case, so that a value the case leaves out is really
// absent and not one left over in the registry.
const char* const kLogonValueNames[] = {"Wallpaper", "WallpaperStyle", "TileWallpaper",
                                        "WallpaperOriginX", "WallpaperOriginY"};

// A registry value as raw bytes of a type.
struct RawValue {
    const char* name;
    DWORD type;
    // The string's size becomes the size of the stored data, so a NUL is stored only where the
    // case counts it: "0" stores one byte, std::string("0\0", 2) stores two.
    std::string bytes;
};

// Copies the number's bytes as they lie in memory, low byte first on Windows: Dword(20) is 14 00
// 00 00.
std::string Dword(DWORD number) {
    return std::string(reinterpret_cast<const char*>(&number), sizeof number);
}

// 100,000 bytes: longer than any buffer of a fixed size would be.
std::string LongText() {
    std::string text;
    // Counting up, "0;1;2;...", lets a lost or repeated stretch show, which a single repeated
    // letter would hide. The loop stops after "18518;" at 100,004 characters, and the cut below
    // takes off the last four.
    for (int i = 0; text.size() < 100000; ++i)
        text += std::to_string(i) + ';';
    return text.substr(0, 100000);
}

struct ReadBackCase {
    const char* label;
    std::vector<RawValue> values;
    // Empty when nothing may differ. For a case that ends in a type error it lists what was read
    // before the failing value.
    std::vector<std::string> changes; // how the options read back differ from the design
    const char* typeError;            // the value the read-back stops at, or nullptr
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its label instead
// of the struct's raw bytes.
void PrintTo(const ReadBackCase& c, std::ostream* out) {
    *out << c.label;
}

class HostileLogonValues : public testing::TestWithParam<ReadBackCase> {
protected:
    // Members are constructed before this body runs, so snapshot_ is made while the values are
    // still there.
    HostileLogonValues() {
        for (const char* name : kLogonValueNames)
            DeleteRawValue(HKEY_USERS, kLogonDesktopKey, name);
    }
    RegistrySnapshot snapshot_{HKEY_USERS, kLogonDesktopKey};
};

TEST_P(HostileLogonValues, ReadBackTakesTextAsStoredAndStopsAtOtherTypes) {
    const ReadBackCase& c = GetParam();
    for (const RawValue& value : c.values) {
        SetRawValue(HKEY_USERS, kLogonDesktopKey, value.name, value.type, value.bytes.data(),
                    static_cast<DWORD>(value.bytes.size()));
    }
    // ReadLogonOptions fills this copy in place, so fields set before an error keep their new
    // values and the comparison at the end sees them. In "number as origin Y" the X of '10' is
    // already in when the Y value throws.
    LogonOptions options = kDesignedLogonOptions;
    try {
        ReadLogonOptions(options);
        EXPECT_EQ(c.typeError, nullptr) << "no error";
    } catch (const Error& error) {
        // Has to come first: a fatal assertion leaves the test, and building a std::string from a
        // null typeError below would be undefined behaviour.
        ASSERT_NE(c.typeError, nullptr) << error.what();
        EXPECT_EQ(KindName(error.Kind()), "RegistryError");
        EXPECT_EQ(error.what(), "'" + std::string(c.typeError) + "' のデータ型が不正です");
    }
    EXPECT_EQ(ChangesFromDesign(options), c.changes);
}

// A type other than text is an error only if the value holds data; without data it reads like an
// empty string. A missing or empty TileWallpaper gives method 1, "0" gives method 0. An origin
// that reads as empty leaves the position off, and so does the one that begins with a NUL. That
// literal is written in two pieces because "\05" would be a single octal character.
INSTANTIATE_TEST_SUITE_P(
    Values, HostileLogonValues,
    testing::Values(
        ReadBackCase{"binary tile", {{"TileWallpaper", REG_BINARY, "0"}}, {}, "TileWallpaper"},
        ReadBackCase{"multi-string style",
                     {{"TileWallpaper", REG_SZ, std::string("0\0", 2)},
                      {"WallpaperStyle", REG_MULTI_SZ, std::string("2\0\0", 3)}},
                     {"method 0"},
                     "WallpaperStyle"},
        ReadBackCase{"number as origin Y",
                     {{"WallpaperOriginX", REG_SZ, std::string("10\0", 3)},
                      {"WallpaperOriginY", REG_DWORD, Dword(20)}},
                     {"method 1", "position on", "x '10'"},
                     "WallpaperOriginY"},
        ReadBackCase{"other types without data read as empty",
                     {{"TileWallpaper", REG_DWORD, ""},
                      {"WallpaperStyle", REG_BINARY, ""},
                      {"WallpaperOriginX", REG_MULTI_SZ, ""}},
                     {"method 1"},
                     nullptr},
        ReadBackCase{"strings without their terminating NUL",
                     {{"TileWallpaper", REG_SZ, "0"},
                      {"WallpaperStyle", REG_SZ, "2"},
                      {"WallpaperOriginX", REG_SZ, "-7"},
                      {"WallpaperOriginY", REG_SZ, "8"}},
                     {"method 0", "stretch on", "position on", "x '-7'", "y '8'"},
                     nullptr},
        ReadBackCase{"text up to the first NUL",
                     {{"TileWallpaper", REG_SZ, std::string("0\0junk", 6)},
                      {"WallpaperStyle", REG_SZ, std::string("2\0", 2)},
                      {"WallpaperOriginX", REG_SZ,
                       std::string("\0"
                                   "5",
                                   2)}},
                     {"method 0", "stretch on"},
                     nullptr},
        ReadBackCase{"expandable strings stay unexpanded",
                     {{"TileWallpaper", REG_EXPAND_SZ, std::string("0\0", 2)},
                      {"WallpaperOriginX", REG_EXPAND_SZ, std::string("%WINDIR%\0", 9)},
                      {"WallpaperOriginY", REG_EXPAND_SZ, std::string("%TEMP%", 6)}},
                     {"method 0", "position on", "x '%WINDIR%'", "y '%TEMP%'"},
                     nullptr},
        ReadBackCase{
            "origins longer than any fixed buffer",
            {{"WallpaperOriginX", REG_SZ, LongText()},
             {"WallpaperOriginY", REG_EXPAND_SZ, LongText() + '\0'}},
            {"method 1", "position on", "x " + Shown(LongText()), "y " + Shown(LongText())},
            nullptr}),
    [](const auto& test) {
        std::string name = test.param.label;
        // GoogleTest takes only ASCII letters, digits and underscores in these names and wants
        // them unique, so two labels must still differ after the replacement. The cast keeps a
        // negative char away from isalnum, where it would be undefined.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The window's "same as the desktop" command reads the current user's wallpaper through the
// registry handle and applies it as the logon wallpaper.
class HostileDesktopWallpaper : public testing::Test {
protected:
    // Both snapshots are members and so are made before this body writes anything. C:\before.bmp
    // is the marker by which a test sees that a refused value changed nothing.
    HostileDesktopWallpaper() {
        Application::Instance().SetTitle("Orvanel");
        SetStringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper", "C:\\before.bmp");
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"Orvanel.exe"});
        form_->Create();
        Application::Instance().SetMainForm(*form_);
    }

    // Stores the bytes exactly as given and adds no NUL, so each case decides whether its text is
    // terminated.
    void SetDesktopWallpaper(DWORD type, const std::string& bytes) {
        SetRawValue(HKEY_CURRENT_USER, kDesktopKey, "Wallpaper", type, bytes.data(),
                    static_cast<DWORD>(bytes.size()));
    }
    // The File menu's "same as the desktop" item, as a click on it sends it.
    void ChooseSameAsDesktop() {
        // The item is found by its position, the second in the first menu, and its identifier is
        // looked up from there. SendMessageA returns only once the window has handled the command,
        // so a test can read the registry straight afterwards.
        HMENU file = ::GetSubMenu(::GetMenu(form_->Handle()), 0);
        ::SendMessageA(form_->Handle(), WM_COMMAND, MAKEWPARAM(::GetMenuItemID(file, 1), 0), 0);
    }
    static std::string LogonWallpaper() {
        return StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper");
    }

    // Members are destroyed in reverse order, so the form goes first and both snapshots outlive
    // it.
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
    RegistrySnapshot desktopKey_{HKEY_CURRENT_USER, kDesktopKey};
    std::unique_ptr<TForm1> form_;
};

// The cases share one window and one logon value. Each expects a path unlike the one before it, so
// a command that did nothing would fail.
TEST_F(HostileDesktopWallpaper, IsAppliedAsStoredUpToItsFirstNulAndUnexpanded) {
    struct Case {
        const char* label;
        DWORD type;
        std::string bytes;
        std::string applied;
    };
    // 3 + 100,000 + 4 = 100,007 characters, far beyond MAX_PATH; a shortened read would lose the
    // ".bmp" at the end.
    const std::string longPath = "C:\\" + LongText() + ".bmp";
    // The counts decide what is stored: "C:\a.bmp", a NUL and "C:\b.bmp" are 8 + 1 + 8 = 17 bytes
    // with no closing NUL, while the expandable path is 16 characters plus its NUL.
    const std::vector<Case> cases = {
        {"no terminating NUL", REG_SZ, "C:\\desk.bmp", "C:\\desk.bmp"},
        {"text after a NUL", REG_SZ, std::string("C:\\a.bmp\0C:\\b.bmp", 17), "C:\\a.bmp"},
        {"expandable", REG_EXPAND_SZ, std::string("%WINDIR%\\web.bmp\0", 17), "%WINDIR%\\web.bmp"},
        {"longer than any fixed buffer", REG_SZ, longPath + '\0', longPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetDesktopWallpaper(c.type, c.bytes);
        ChooseSameAsDesktop();
        EXPECT_EQ(LogonWallpaper(), c.applied);
    }
}

TEST_F(HostileDesktopWallpaper, OfAnotherTypeIsTheTypeErrorAndChangesNothing) {
    for (const auto& [type, bytes] : std::vector<std::pair<DWORD, std::string>>{
             {REG_BINARY, std::string("C:\\x.bmp\0", 9)},
             {REG_MULTI_SZ, std::string("C:\\x.bmp\0\0", 10)}}) {
        SCOPED_TRACE(type);
        SetDesktopWallpaper(type, bytes);
        // Made before the click, because a modal dialog would keep the sent message from returning
        // until something answers it.
        DialogAnswerer answerer("Orvanel");
        ChooseSameAsDesktop();
        ASSERT_TRUE(answerer.WaitAnswered());
        // The dialog's text ends in a full stop that the error's own text, compared in the
        // read-back test, does not have.
        EXPECT_EQ(answerer.Text(), "'Wallpaper' のデータ型が不正です.");
        EXPECT_EQ(LogonWallpaper(), "C:\\before.bmp");
    }
}

// A value of another type without data reads as no wallpaper: opening the File menu greys the
// command out, without an error.
TEST_F(HostileDesktopWallpaper, OfAnotherTypeWithoutDataIsNoWallpaper) {
    // Sending WM_INITMENUPOPUP with this handle lets the window update the menu's items without
    // really opening it, which would start a modal menu loop.
    HMENU file = ::GetSubMenu(::GetMenu(form_->Handle()), 0);
    for (const DWORD type : {REG_DWORD, REG_BINARY, REG_MULTI_SZ}) {
        SCOPED_TRACE(type);
        // Each round starts from a usable path that enables the item, so the greying seen later
        // comes from the value without data and not from the round before.
        SetDesktopWallpaper(REG_SZ, std::string("C:\\desk.bmp\0", 12));
        ::SendMessageA(form_->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        // GetMenuState returns -1 for an item that does not exist, and that has the grey bit set
        // too. This check therefore also proves that there is an item at position 1.
        ASSERT_EQ(::GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED, 0u);

        SetDesktopWallpaper(type, "");
        DialogAnswerer answerer("Orvanel");
        ::SendMessageA(form_->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        EXPECT_NE(::GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED, 0u);
        EXPECT_FALSE(answerer.WaitAnswered(200)) << answerer.Text();
    }
}

} // namespace

// Which paths name a device, a pipe or a mailslot rather than a file (pure, natively too).
#include "platform/ansi_text.h"
#include "platform/device_path.h"
#include "support/shift_jis.h"

#include <gtest/gtest.h>

using namespace orvanel;

namespace {

struct PathCase {
    const char* path;
    bool device;
};

const PathCase kPathCases[] = {
    {R"(\\.\pipe\photo.jpg)", true},
    {R"(//./pipe/photo.jpg)", true},
    {R"(\\.\NUL)", true},
    {R"(\\.\C:)", true},
    {R"(\\.\PhysicalDrive0)", true},
    {R"(\\?\C:)", true},
    {R"(\\?\C:photo.jpg)", true},
    {R"(\\?\1:\photo.jpg)", true},
    {R"(//?/C:/photo.jpg)", true},
    {R"(\\?\pipe\photo.jpg)", true},
    {R"(\\?\GLOBALROOT\Device\NamedPipe\photo.jpg)", true},
    {R"(\\?\UNC\server\share\photo.jpg)", true},
    {R"(\??\C:\photo.jpg)", true},
    {R"(/??/C:/photo.jpg)", true},
    {R"(\\server\pipe\photo.jpg)", true},
    {R"(\\server\PIPE\photo.jpg)", true},
    {R"(\\server\pipe)", true},
    {R"(\\server\\pipe\photo.jpg)", true},
    {R"(//server/mailslot/photo.jpg)", true},
    {R"(\\127.0.0.1\MailSlot\photo.jpg)", true},
    {R"(C:\photo.jpg)", false},
    {R"(\\?\C:\photo.jpg)", false},
    {R"(\\?\z:\photos\photo.jpg)", false},
    {R"(C:\pipe\photo.jpg)", false},
    {R"(C:photo.jpg)", false},
    {R"(photo.jpg)", false},
    {R"(\photo.jpg)", false},
    {R"(\pipe\photo.jpg)", false},
    {R"(.\photo.jpg)", false},
    {R"(..\photo.jpg)", false},
    {R"(\\server\share\photo.jpg)", false},
    {R"(\\server\share\pipe\photo.jpg)", false},
    {R"(\\server\pipes\photo.jpg)", false},
    {R"(\\server\mailslots\photo.jpg)", false},
    {R"(\\pipe\share\photo.jpg)", false},
    {R"(\\server)", false},
    {"", false},
};

} // namespace

TEST(DevicePath, TellsDevicesPipesAndMailslotsFromFiles) {
    for (const PathCase& c : kPathCases) {
        EXPECT_EQ(NamesDeviceOrPipe(c.path, IsShiftJisLeadByte), c.device) << c.path;
    }
}

// "表" is 0x95 0x5C in Shift-JIS: its second byte is no separator.
TEST(DevicePath, SplitsTheServerAndShareByCharactersNotBytes) {
    EXPECT_FALSE(NamesDeviceOrPipe("\\\\server\\\x95\x5cpipe\\photo.jpg", IsShiftJisLeadByte));
    EXPECT_TRUE(NamesDeviceOrPipe("\\\\\x95\x5c\\pipe\\photo.jpg", IsShiftJisLeadByte));
    EXPECT_FALSE(NamesDeviceOrPipe("\\\\\x95\x5cpipe\\share\\photo.jpg", IsShiftJisLeadByte));
}

TEST(DevicePath, FindsTheDriveLetterOfAbsolutePathsOnLetteredDrivesAlone) {
    const struct {
        const char* path;
        char drive;
    } cases[] = {
        {R"(C:\photo.jpg)", 'C'},
        {R"(d:/photos/photo.jpg)", 'D'},
        {R"(Z:\)", 'Z'},
        {R"(\\?\C:\photo.jpg)", 'C'},
        {R"(//?/e:/photo.jpg)", 'E'},
        {R"(C:photo.jpg)", 0},
        {R"(C:)", 0},
        {R"(1:\photo.jpg)", 0},
        {"\x95:\\photo.jpg", 0},
        {R"(\\server\share\photo.jpg)", 0},
        {R"(\\?\UNC\server\share\photo.jpg)", 0},
        {R"(\\.\C:\photo.jpg)", 0},
        {R"(\\.\pipe\photo.jpg)", 0},
        {R"(\photo.jpg)", 0},
        {"photo.jpg", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DriveLetterOf(c.path), c.drive) << c.path;
    }
}

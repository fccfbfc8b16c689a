// Character-wise scanning of Shift-JIS texts: extensions, last characters, message ends.
#include "platform/ansi_text.h"
#include "support/shift_jis.h"

#include <gtest/gtest.h>

using namespace orvanel;

struct ExtensionCase {
    const char* path;
    const char* extension;
};

class ExtensionOfPath : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionOfPath, IsTheTextFromTheLastDotAfterTheLastSeparator) {
    EXPECT_EQ(ExtensionOf(GetParam().path, IsShiftJisLeadByte), GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExtensionOfPath,
    testing::Values(ExtensionCase{"C:\\Pics\\A.JPG", ".JPG"}, ExtensionCase{"a.tar.jpeg", ".jpeg"},
                    ExtensionCase{"C:\\Pics.d\\photo", ""}, ExtensionCase{"C:photo", ""},
                    ExtensionCase{"C:.jpg", ".jpg"}, ExtensionCase{"", ""},
                    ExtensionCase{"dir\\.jpg", ".jpg"}, ExtensionCase{"photo.", "."},
                    // 0x95 0x5C is one character (表): its trail byte is no folder separator.
                    ExtensionCase{"C:\\x.d\\\x95\x5C", ""}, ExtensionCase{"\x95\x5C.jpg", ".jpg"},
                    ExtensionCase{"a.d\\\x95\x5C"
                                  "b",
                                  ""}));

struct FolderCase {
    const char* folder;
    const char* held;
};

class InitialFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(InitialFolder, LosesOneTrailingBackslashExceptAfterADriveColon) {
    EXPECT_EQ(DropTrailingBackslash(GetParam().folder, IsShiftJisLeadByte), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InitialFolder,
    testing::Values(FolderCase{"C:\\Pics\\", "C:\\Pics"}, FolderCase{"C:\\", "C:\\"},
                    FolderCase{"C:\\Pics", "C:\\Pics"}, FolderCase{"C:\\Pics\\\\", "C:\\Pics\\"},
                    FolderCase{"\\\\server\\share\\", "\\\\server\\share"}, FolderCase{"\\", "\\"},
                    FolderCase{"", ""}, FolderCase{"a:b\\", "a:b"},
                    // 表 is 0x95 0x5C: its trail byte is no backslash, the one after it is.
                    FolderCase{"C:\\\x95\x5C", "C:\\\x95\x5C"},
                    FolderCase{"C:\\\x95\x5C\\", "C:\\\x95\x5C"},
                    FolderCase{"\x95\x5C", "\x95\x5C"}));

TEST(LastCharacterStart, SkipsTrailBytesOfDoubleByteCharacters) {
    EXPECT_EQ(LastCharacterStart("", IsShiftJisLeadByte), std::string::npos);
    EXPECT_EQ(LastCharacterStart("ab", IsShiftJisLeadByte), 1u);
    EXPECT_EQ(LastCharacterStart("a\x95\x5C", IsShiftJisLeadByte), 1u);
    // A lead byte with nothing after it counts as a character of its own.
    EXPECT_EQ(LastCharacterStart("a\x95", IsShiftJisLeadByte), 1u);
}

TEST(TrimMessageEnd, DropsTrailingBreaksBlanksAndPeriods) {
    EXPECT_EQ(TrimMessageEnd("Access denied. \r\n"), "Access denied");
    EXPECT_EQ(TrimMessageEnd("...."), "");
    EXPECT_EQ(TrimMessageEnd("v1.0 ok"), "v1.0 ok");
}

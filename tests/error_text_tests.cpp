// The texts of the application's error box and of the last-resort box.
#include "app/last_resort_text.h"
#include "platform/error_text.h"
#include "support/shift_jis.h"

#include <gtest/gtest.h>

using namespace orvanel;

TEST(ErrorBoxText, AppendsAPeriodAfterLettersDigitsAndDoubleByteCharacters) {
    EXPECT_EQ(ErrorBoxText("JPEG エラー #53", IsShiftJisLeadByte), "JPEG エラー #53.");
    EXPECT_EQ(ErrorBoxText("'Wallpaper' の設定に失敗しました", IsShiftJisLeadByte),
              "'Wallpaper' の設定に失敗しました.");
    EXPECT_EQ(ErrorBoxText("disk full", IsShiftJisLeadByte), "disk full.");
}

TEST(ErrorBoxText, KeepsMessagesEndingInPunctuationOrBlanks) {
    for (const char* message : {"done.", "(x)", "stop!", "trailing ", ""}) {
        EXPECT_EQ(ErrorBoxText(message, IsShiftJisLeadByte), message);
    }
}

TEST(ErrorBoxText, JudgesTheLeadByteOfADoubleByteCharacterNotItsTrailByte) {
    // 0x81 0x29 ends in ")" as a byte, but the character is one double-byte character.
    EXPECT_EQ(ErrorBoxText("a\x81\x29", IsShiftJisLeadByte), "a\x81\x29.");
}

TEST(LastResortText, NamesKindModuleAndAddressThenTheMessage) {
    const std::string text = LastResortText(
        "JpegError", "Orvanel.exe", reinterpret_cast<const void*>(0x0040ABCD), "JPEG エラー #53");
    EXPECT_EQ(text,
              "JpegError がモジュール Orvanel.exe の 0040ABCD で発生しました。\nJPEG エラー #53.");
    EXPECT_EQ(LastResortText("E", "m.exe", nullptr, "ends."),
              "E がモジュール m.exe の 00000000 で発生しました。\nends.");
}

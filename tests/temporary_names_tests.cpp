// The names of Orvanel's temporary files, made and recognised (pure, natively too).
#include "platform/temporary_names.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvanel;

namespace {

constexpr char kDigits[] = "0123456789abcdef";

TEST(TemporaryNames, AreMadeAsTheirPatternsSay) {
    EXPECT_EQ(ReplacementTemporaryName(kDigits), "orv0123456789abcdef");
    EXPECT_EQ(CopyTemporaryName("C:\\Tools\\Orvanel.INI", kDigits),
              "C:\\Tools\\Orvanel.INI.0123456789abcdef.tmp");
}

struct NameCase {
    const char* name;
    bool replacement;
    const char* copied; // the file a copy of that name replaces; "" for none
};

const NameCase kNameCases[] = {
    {"orv0123456789abcdef", true, ""},
    {"orvffffffffffffffff", true, ""},
    {"orv0000000000000000", true, ""},
    {"orv0123456789abcde", false, ""},
    {"orv0123456789abcdef0", false, ""},
    {"orv0123456789ABCDEF", false, ""},
    {"ORV0123456789abcdef", false, ""},
    {"orv0123456789abcdeg", false, ""},
    {"orv0123456789abcdef.tmp", false, ""},
    {"xorv0123456789abcdef", false, ""},
    {"orv 0123456789abcde", false, ""},
    {"orv", false, ""},
    {"", false, ""},
    {"Orvanel.INI.0123456789abcdef.tmp", false, "Orvanel.INI"},
    {"Other.INI.0123456789abcdef.tmp", false, "Other.INI"},
    {"x.0123456789abcdef.tmp", false, "x"},
    {"\x83\x5c.INI.0123456789abcdef.tmp", false, "\x83\x5c.INI"},
    {".0123456789abcdef.tmp", false, ""},
    {"Orvanel.INI.0123456789abcde.tmp", false, ""},
    {"Orvanel.INI.0123456789abcdef0.tmp", false, ""},
    {"Orvanel.INI.0123456789ABCDEF.tmp", false, ""},
    {"Orvanel.INI.0123456789abcdef.TMP", false, ""},
    {"Orvanel.INI.0123456789abcdef.tmpx", false, ""},
    {"Orvanel.INI.0123456789abcdef", false, ""},
    {"Orvanel.INI-0123456789abcdef.tmp", false, ""},
    {"Orvanel.INI.0123456789abcdef.tmp.tmp", false, ""},
};

TEST(TemporaryNames, AreRecognisedOnlyInTheirOwnPatterns) {
    for (const NameCase& c : kNameCases) {
        EXPECT_EQ(IsReplacementTemporaryName(c.name), c.replacement) << c.name;
        EXPECT_EQ(CopiedFileNameOf(c.name), c.copied) << c.name;
    }
}

TEST(TemporaryNames, RecogniseWhatTheyMake) {
    for (const std::string digits : {"0123456789abcdef", "fedcba9876543210", "0000000000000000"}) {
        EXPECT_TRUE(IsReplacementTemporaryName(ReplacementTemporaryName(digits))) << digits;
        EXPECT_EQ(CopiedFileNameOf(CopyTemporaryName("Orvanel.INI", digits)), "Orvanel.INI")
            << digits;
    }
}

} // namespace

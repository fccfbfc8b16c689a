// The names of Orvanel's temporary files, made and recognised (pure, natively too).
#include "platform/temporary_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace orvanel;

namespace {

// Checks that temporary names are made in fixed patterns, that only those patterns are recognised,
// and that making and recognising agree. These sixteen lowercase digits stand for the variable
// part, and one table of names serves both the narrow and the UTF-16 tests.
constexpr char kDigits[] = "0123456789abcdef";

TEST(TemporaryNames, AreMadeAsTheirPatternsSay) {
    EXPECT_EQ(ReplacementTemporaryName(kDigits), "orv0123456789abcdef");
    EXPECT_EQ(CopyTemporaryName("C:\\Tools\\Orvanel.INI", kDigits),
              "C:\\Tools\\Orvanel.INI.0123456789abcdef.tmp");
}

// What the two recognisers must say of one name; a row never expects both to accept it.
struct NameCase {
    const char* name;
    bool replacement;
    const char* copied; // the file a copy of that name replaces; "" for none
};

// Most rows change one thing in a valid name: the digit count, the case, a separator or the
// ending. In the row starting with \x83\x5c, the second byte of a Shift-JIS character equals a
// backslash and must not be taken for a folder separator. A name with nothing before the dot and
// digits replaces no file.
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

// A name in UTF-16 is recognised as its ASCII form is, and keeps what the code page lacks.
TEST(TemporaryNames, InUtf16AreRecognisedAsTheirAsciiForms) {
    for (const NameCase& c : kNameCases) {
        const std::string name = c.name;
        // Plain char may be signed, which would make 0x83 negative and hide it from the
        // comparison, hence the cast.
        if (std::any_of(name.begin(), name.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) > 0x7F; })) {
            continue; // a byte of the code page, which a name in UTF-16 does not have
        }
        const std::string copied = c.copied;
        // Widening character by character is correct because only ASCII names get this far.
        EXPECT_EQ(CopiedFileNameOf(std::wstring(name.begin(), name.end())),
                  std::wstring(copied.begin(), copied.end()))
            << c.name;
    }
    EXPECT_EQ(CopiedFileNameOf(std::wstring(L"\uC0AC\uC9C4.INI.0123456789abcdef.tmp")),
              L"\uC0AC\uC9C4.INI");
    // The accented letter makes up the sixteenth place, so the length is right and only the
    // character itself can cause the refusal. The next name ends in a fullwidth p, which must not
    // pass for the ASCII letter.
    EXPECT_EQ(CopiedFileNameOf(std::wstring(L"Caf\u00E9.INI.0123456789abcde\u00E9.tmp")), L"");
    EXPECT_EQ(CopiedFileNameOf(std::wstring(L"Orvanel.INI.0123456789abcdef.tm\uFF50")), L"");
}

TEST(TemporaryNames, RecogniseWhatTheyMake) {
    // Ties the making functions to the recognising ones, so a pattern changed on one side alone
    // fails here.
    for (const std::string digits : {"0123456789abcdef", "fedcba9876543210", "0000000000000000"}) {
        EXPECT_TRUE(IsReplacementTemporaryName(ReplacementTemporaryName(digits))) << digits;
        EXPECT_EQ(CopiedFileNameOf(CopyTemporaryName("Orvanel.INI", digits)), "Orvanel.INI")
            << digits;
        EXPECT_EQ(CopiedFileNameOf(CopyTemporaryName(std::wstring(L"Caf\u00E9.INI"), digits)),
                  L"Caf\u00E9.INI")
            << digits;
    }
}

} // namespace

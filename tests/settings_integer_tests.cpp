// Reading the settings file's integers: decimal and hexadecimal forms, range, rejected texts.
#include "settings/settings_integer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace orvanel;

namespace {

// Runs ParseSettingsInteger on tables of texts, with kDefault as the fallback. One test body
// serves the four tables: an accepted text must give its number, a rejected one must give kDefault
// back. No accepted text in the tables stands for 4242, so a fallback cannot pass for a parsed
// value.
constexpr int kDefault = 4242;

struct IntegerCase {
    std::string text;
    int value;
};

void PrintTo(const IntegerCase& c, std::ostream* out) {
    // Keeps failure messages short: the 2002-byte overflow text prints as "0xFFFFFF..." (2002
    // bytes).
    if (c.text.size() <= 32) {
        *out << '"' << c.text << '"';
    } else {
        *out << '"' << c.text.substr(0, 8) << "...\" (" << c.text.size() << " bytes)";
    }
}

class SettingsInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(SettingsInteger, ReadsTheNumberOrGivesTheDefault) {
    EXPECT_EQ(ParseSettingsInteger(GetParam().text, kDefault), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Decimal, SettingsInteger,
                         testing::Values(IntegerCase{"0", 0}, IntegerCase{"290", 290},
                                         IntegerCase{"-17", -17}, IntegerCase{"+17", 17},
                                         IntegerCase{"007", 7}, IntegerCase{"  \t 12", 12},
                                         IntegerCase{" -3", -3}, IntegerCase{"2147483647", INT_MAX},
                                         IntegerCase{"-2147483648", INT_MIN},
                                         IntegerCase{"000000000000000000002147483647", INT_MAX}));

// Without a sign, hexadecimal digits are a 32-bit pattern, so $FFFFFFFF is -1. After a minus they
// are a magnitude: -$80000000 is exactly INT_MIN. Leading zeros do not count towards the size.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, SettingsInteger,
    testing::Values(IntegerCase{"$1F", 31}, IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31},
                    IntegerCase{"$abCD", 0xABCD}, IntegerCase{"-$1F", -31},
                    IntegerCase{"+0x10", 16}, IntegerCase{"  $10", 16},
                    IntegerCase{"$7FFFFFFF", INT_MAX}, IntegerCase{"$FFFFFFFF", -1},
                    IntegerCase{"0x80000000", INT_MIN}, IntegerCase{"-$80000000", INT_MIN},
                    IntegerCase{"$000000000FF", 255}));

// A sign narrows the hexadecimal range: +$80000000 is 2147483648, one above INT_MAX, though the
// same digits without the plus are accepted. $100000000 needs a 33rd bit.
INSTANTIATE_TEST_SUITE_P(
    Overflow, SettingsInteger,
    testing::Values(IntegerCase{"2147483648", kDefault}, IntegerCase{"-2147483649", kDefault},
                    IntegerCase{"99999999999999999999999", kDefault},
                    IntegerCase{"$100000000", kDefault}, IntegerCase{"+$80000000", kDefault},
                    IntegerCase{"-$80000001", kDefault}, IntegerCase{"-$FFFFFFFF", kDefault},
                    IntegerCase{"0x" + std::string(2000, 'F'), kDefault}));

// Blanks may only lead: "12 " and "- 5" fail. A sign goes before the prefix, and one prefix at
// most is taken.
INSTANTIATE_TEST_SUITE_P(
    NotANumber, SettingsInteger,
    testing::Values(
        IntegerCase{"", kDefault}, IntegerCase{"   ", kDefault}, IntegerCase{"-", kDefault},
        IntegerCase{"+", kDefault}, IntegerCase{"$", kDefault}, IntegerCase{"0x", kDefault},
        IntegerCase{"-0x", kDefault}, IntegerCase{"12abc", kDefault}, IntegerCase{"12 ", kDefault},
        IntegerCase{"1 2", kDefault}, IntegerCase{"- 5", kDefault}, IntegerCase{"$ 5", kDefault},
        IntegerCase{"1F", kDefault}, IntegerCase{"$1G", kDefault}, IntegerCase{"0x$1", kDefault},
        IntegerCase{"$0x1", kDefault}, IntegerCase{"--1", kDefault}, IntegerCase{"$-1", kDefault},
        IntegerCase{"1.5", kDefault}, IntegerCase{"0b101", kDefault},
        // A full-width digit one in Shift-JIS.
        IntegerCase{"\x82\x50", kDefault}));

} // namespace

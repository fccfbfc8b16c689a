// Splitting the command line: quotes, separators 1..32, empty quote pairs, double-byte paths.
#include "app/command_line.h"
#include "support/shift_jis.h"

#include <gtest/gtest.h>

using namespace orvanel;
using Parameters = std::vector<std::string>;

// Checks how SplitCommandLine cuts up a raw command line: each row pairs one line with the exact
// parameters it must give, program name included. All rows run through a single parameterised
// test, which passes IsShiftJisLeadByte itself, so double-byte text is split the same way whatever
// code page the machine uses.
struct SplitCase {
    // Becomes part of the test's name, so it has to be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string commandLine;
    Parameters parameters;
};

class SplitCommandLineCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineCases, GivesTheParametersInOrder) {
    // Whole vectors are compared, so a missing, extra or reordered parameter fails as well as a
    // wrong one. An empty line must give no parameter at all, while a lone quote at the end gives
    // one empty parameter.
    EXPECT_EQ(SplitCommandLine(GetParam().commandLine, IsShiftJisLeadByte), GetParam().parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLineCases,
    testing::Values(
        SplitCase{"ProgramOnly", "Orvanel.exe", {"Orvanel.exe"}}, SplitCase{"Empty", "", {}},
        SplitCase{"TwoPictures", "Orvanel.exe a.bmp b.bmp", {"Orvanel.exe", "a.bmp", "b.bmp"}},
        SplitCase{"QuotedBlanks",
                  "\"C:\\My Tools\\Orvanel.exe\" \"C:\\My Pics\\a b.jpg\"",
                  {"C:\\My Tools\\Orvanel.exe", "C:\\My Pics\\a b.jpg"}},
        SplitCase{"QuoteInsideParameter", "x C:\\\"My Pics\"\\a.jpg", {"x", "C:\\My Pics\\a.jpg"}},
        SplitCase{"UnbalancedQuoteRunsToTheEnd", "x \"C:\\a b.jpg", {"x", "C:\\a b.jpg"}},
        SplitCase{"ControlCharactersSeparate",
                  "x\ta.bmp\x01\x1F"
                  "b.bmp \r\n",
                  {"x", "a.bmp", "b.bmp"}},
        SplitCase{"EmptyQuotesAtStartAreSkipped", "x \"\" a.bmp", {"x", "a.bmp"}},
        SplitCase{"EmptyQuotesOpeningAParameter", "x \"\"a.bmp", {"x", "a.bmp"}},
        SplitCase{"EmptyQuotesInsideAreDropped", "x a\"\".bmp", {"x", "a.bmp"}},
        SplitCase{"LoneQuoteAtTheEnd", "x \"", {"x", ""}},
        SplitCase{"SwitchN", "x /n", {"x", "/n"}},
        // 0x95 0x5C and 0x83 0x22 are single characters: their trail bytes are no "\" or quote.
        SplitCase{"DoubleByteTrailBytes",
                  "x \"C:\\\x95\x5C\\a.jpg\" \x83\x22q",
                  {"x", "C:\\\x95\x5C\\a.jpg", "\x83\x22q"}},
        SplitCase{"LongPath",
                  "x " + std::string(300, 'a') + ".jpg",
                  {"x", std::string(300, 'a') + ".jpg"}}),
    [](const testing::TestParamInfo<SplitCase>& test) { return test.param.name; });

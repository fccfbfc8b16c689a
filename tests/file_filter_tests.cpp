// The open dialog's file-type list in the system's NUL-separated form.
#include "support/shift_jis.h"
#include "ui/file_filter.h"

#include <gtest/gtest.h>

using namespace orvanel;

TEST(NulSeparatedFilter, SplitsAtEveryBarOfItsOwnAndEndsWithTwoNuls) {
    using namespace std::string_literals;
    const struct {
        std::string filter;
        std::string list;
    } cases[] = {
        {"Bitmap (*.bmp)|*.bmp", "Bitmap (*.bmp)\0*.bmp\0\0"s},
        {"A|*.a|B|*.b;*.c", "A\0*.a\0B\0*.b;*.c\0\0"s},
        // 0x83 0x7C is one double-byte character whose second byte looks like "|".
        {"\x83\x7C|*.x", "\x83\x7C\0*.x\0\0"s},
        {"A\x83", "A\x83\0\0"s}, // a lone lead byte at the end is kept as it is
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NulSeparatedFilter(c.filter, IsShiftJisLeadByte), c.list) << c.filter;
    }
}

// Fuzzing the settings file's integer reader: the default is only ever given for a refused
// text, an accepted decimal text means its number, and every number reads back as itself.
#include "settings/settings_integer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace orvanel;

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "settings integer check failed: %s\n", what);
    std::abort();
}

// The value of a text of blanks, an optional sign and decimal digits only, by the C library;
// false for any other text and for numbers outside 32 bits.
bool PlainDecimal(const std::string& text, long long& value) {
    std::string::size_type i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        return false;
    errno = 0;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0 && value >= INT32_MIN && value <= INT32_MAX;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int first = ParseSettingsInteger(text, 1);
    const int second = ParseSettingsInteger(text, 2);
    const bool accepted = first == second;
    Check(accepted || (first == 1 && second == 2), "the default leaks into a number");

    long long decimal = 0;
    if (text.find('\0') == std::string::npos && PlainDecimal(text, decimal)) {
        Check(accepted && first == decimal, "a plain decimal number is misread");
    }
    if (accepted) {
        Check(ParseSettingsInteger(std::to_string(first), 7) == first, "written form misread");
    }
    return 0;
}

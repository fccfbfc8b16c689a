// How the settings file's integer values are read.
#include "settings/settings_integer.h"

#include <cstdint>

namespace orvanel {

namespace {

// Parses in one pass: blanks, sign, base prefix, then digits gathered in 64 bits against a limit
// chosen from sign and base. The magnitude becomes a 32-bit pattern, negated modulo 2^32 for a
// minus sign, and only then a signed value.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The digit's value in base 10 or 16; -1 for any other character.
int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The two's-complement value of a 32-bit pattern, without relying on a narrowing conversion.
std::int32_t FromPattern(std::uint32_t pattern) {
    if (pattern <= 0x7FFFFFFFu) return static_cast<std::int32_t>(pattern);
    // For 0xFFFFFFE1, ~pattern is 30 and the result -30 - 1 = -31; for 0x80000000 it is
    // -2147483647 - 1, so no step overflows.
    return -static_cast<std::int32_t>(~pattern) - 1;
}

} // namespace

int ParseSettingsInteger(const std::string& text, int defaultValue) {
    std::string::size_type i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;

    bool hasSign = false;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        hasSign = true;
        negative = text[i] == '-';
        ++i;
    }

    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Catches a text that ends before any digit, such as "-" or "$", which would otherwise read as
    // 0.
    if (i == text.size()) return defaultValue;

    const std::uint64_t limit = base == 16 && !hasSign ? 0xFFFFFFFFu
                                : negative             ? 0x80000000u
                                                       : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) return defaultValue;
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so magnitude is at most 0xFFFFFFFF before the next
        // multiplication and cannot wrap in 64 bits, however long the text.
        if (magnitude > limit) return defaultValue;
    }
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    return FromPattern(negative ? 0u - pattern : pattern);
}

} // namespace orvanel

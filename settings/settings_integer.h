// How the settings file's integer values are read; no operating-system calls.
#pragma once

#include <string>

namespace orvanel {

// text read as a 32-bit integer, or defaultValue when it is no such number.
//
// Accepted: optional leading blanks (spaces or tabs), an optional "+" or "-", then decimal digits,
// or hexadecimal digits of either case after "$", "0x" or "0X" ("-$1F" is -31). Nothing may follow
// the digits, not even a blank.
// Range: decimal numbers and signed hexadecimal ones must lie in the signed 32-bit range.
// Hexadecimal digits without a sign are a 32-bit pattern: "$FFFFFFFF" is -1, "$80000000" the
// lowest value, and anything above $FFFFFFFF overflows.
// Any other text, an empty text or an overflow gives defaultValue.
int ParseSettingsInteger(const std::string& text, int defaultValue);

} // namespace orvanel

// The text of the last-resort box.
#include "app/last_resort_text.h"

#include <cstdint>
#include <cstdio>

namespace orvanel {

namespace {
// " がモジュール ", " の ", " で発生しました。" in Shift-JIS, spelled as bytes so that this file
// builds with any compiler's execution character set.
constexpr char kRaisedInModule[] = " \x82\xAA\x83\x82\x83\x57\x83\x85\x81\x5B\x83\x8B ";
constexpr char kAt[] = " \x82\xCC ";
constexpr char kOccurred[] = " \x82\xC5\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
} // namespace

std::string LastResortText(const std::string& kind, const std::string& module, const void* address,
                           const std::string& message) {
    char where[24];
    std::snprintf(where, sizeof where, "%08lX",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address)));
    std::string text = kind + kRaisedInModule + module + kAt + where + kOccurred + "\n" + message;
    if (message.empty() || message.back() != '.') text += '.';
    return text;
}

} // namespace orvanel

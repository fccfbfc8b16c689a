// The text of the last-resort box.
#include "app/last_resort_text.h"

#include <cstdint>
#include <cstdio>

namespace orvanel {

std::string LastResortText(const std::string& kind, const std::string& module, const void* address,
                           const std::string& message, const std::string& origin) {
    char where[24];
    std::snprintf(where, sizeof where, "%08lX",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address)));
    std::string text = WithInserts(origin, {kind, module, where}) + "\n" + message;
    if (message.empty() || message.back() != '.') text += '.';
    return text;
}

} // namespace orvanel

// One colour as red, green and blue bytes: an entry of a palette or a colour table.
#pragma once

#include <cstdint>

namespace orvanel {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

inline bool operator==(const Rgb& a, const Rgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

} // namespace orvanel

// A picture held in memory as rows of red, green and blue bytes, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanel {

struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<unsigned char> pixels; // width * 3 bytes per row, no padding

    unsigned char* Row(std::uint32_t y) { return pixels.data() + std::size_t{y} * width * 3; }
    const unsigned char* Row(std::uint32_t y) const {
        return pixels.data() + std::size_t{y} * width * 3;
    }
};

} // namespace orvanel

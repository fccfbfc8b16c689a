// Reading back the BMP files the conversion writes, pixel by pixel.
#pragma once

#include "picture/rgb_colour.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvanel::test {

inline std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// A BMP the conversion wrote, read pixel by pixel as its headers say.
struct BmpPixels {
    explicit BmpPixels(std::vector<unsigned char> file)
        : bytes(std::move(file)), width(Little(bytes, 18, 4)), height(Little(bytes, 22, 4)),
          bitsPerPixel(static_cast<int>(Little(bytes, 28, 2))), offset(Little(bytes, 10, 4)),
          stride((width * bitsPerPixel + 31) / 32 * 4) {}

    // The pixel's bits at (x, y), top row 0.
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const {
        const std::size_t row = offset + std::size_t{height - 1 - y} * stride;
        if (bitsPerPixel >= 8)
            return Little(bytes, row + std::size_t{x} * bitsPerPixel / 8, bitsPerPixel / 8);
        const std::size_t bit = std::size_t{x} * bitsPerPixel;
        const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
        return (bytes[row + bit / 8] >> shift) & ((1u << bitsPerPixel) - 1);
    }

    // The pixel's colour: through the colour table at 8 bits and fewer, 5 bits a colour scaled
    // up at 16.
    Rgb ColourAt(std::uint32_t x, std::uint32_t y) const {
        const std::uint32_t bits = At(x, y);
        if (bitsPerPixel <= 8) {
            const std::size_t entry = 54 + std::size_t{bits} * 4;
            return Rgb{bytes[entry + 2], bytes[entry + 1], bytes[entry]};
        }
        if (bitsPerPixel == 16) {
            const auto five = [](std::uint32_t v) {
                return static_cast<std::uint8_t>((v & 31) * 255 / 31);
            };
            return Rgb{five(bits >> 10), five(bits >> 5), five(bits)};
        }
        return Rgb{static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8),
                   static_cast<std::uint8_t>(bits)};
    }

    std::vector<unsigned char> bytes;
    std::uint32_t width, height;
    int bitsPerPixel;
    std::uint32_t offset, stride;
};

} // namespace orvanel::test

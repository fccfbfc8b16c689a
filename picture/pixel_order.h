// The order of the bytes of a picture row's pixels: as an RgbImage holds them, or as the JPEG
// decoder writes the BMP's rows.
#pragma once

#include <cstddef>

namespace orvanel {

enum class PixelOrder {
    Rgb,  // red, green, blue
    Bgr,  // blue, green, red
    Bgrx, // blue, green, red and a byte that is no colour
};

constexpr std::size_t BytesPerPixel(PixelOrder order) {
    return order == PixelOrder::Bgrx ? 4 : 3;
}

// Where a pixel's red byte sits; blue sits at 2 minus that, green at 1.
constexpr std::size_t RedAt(PixelOrder order) {
    return order == PixelOrder::Rgb ? 0 : 2;
}

// Copies count pixels in order into red, green, blue triplets at rgb.
void CopyAsRgb(const unsigned char* pixels, PixelOrder order, std::size_t count,
               unsigned char* rgb);

} // namespace orvanel

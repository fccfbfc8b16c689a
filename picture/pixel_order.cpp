// Copying pixels of any order into red, green, blue.
#include "picture/pixel_order.h"

#include <cstring>

namespace orvanel {

void CopyAsRgb(const unsigned char* pixels, PixelOrder order, std::size_t count,
               unsigned char* rgb) {
    if (order == PixelOrder::Rgb) {
        std::memcpy(rgb, pixels, count * 3);
        return;
    }
    const std::size_t step = BytesPerPixel(order);
    for (std::size_t i = 0; i < count; ++i, pixels += step, rgb += 3) {
        rgb[0] = pixels[2];
        rgb[1] = pixels[1];
        rgb[2] = pixels[0];
    }
}

} // namespace orvanel

// Decoding a JPEG at a reduced scale and encoding pictures as baseline JPEGs, in memory, with
// libjpeg; its failures are ConversionErrors of kind JpegError.
#pragma once

#include "wallpaper/rgb_image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvanel {

// The width and height of the JPEG's frame.
struct JpegSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Decodes jpeg at eighths/8 of its size (libjpeg's DCT scaling), in red, green, blue; sizeKnown
// gets the full size and returns the scale once the header is read, then each decoded row goes
// to row in order, with the scaled size.
void DecodeJpegScaled(const unsigned char* jpeg, std::size_t size,
                      const std::function<int(const JpegSize&)>& sizeKnown,
                      const std::function<void(const unsigned char*, const JpegSize& scaled)>& row);

// The picture as a baseline JPEG of the given quality (1 to 100) with optimized Huffman tables.
std::vector<unsigned char> EncodeJpeg(const RgbImage& picture, int quality);

} // namespace orvanel

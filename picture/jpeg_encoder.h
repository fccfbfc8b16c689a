// Encoding pictures as baseline JPEGs in memory with libjpeg; its failures are ConversionErrors
// of kind JpegError.
#pragma once

#include "picture/rgb_image.h"

#include <vector>

namespace orvanel {

// The picture as a baseline JPEG of the given quality (1 to 100) with optimized Huffman tables.
std::vector<unsigned char> EncodeJpeg(const RgbImage& picture, int quality);

} // namespace orvanel

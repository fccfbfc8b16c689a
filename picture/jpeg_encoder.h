// Encoding pictures as baseline JPEGs in memory with libjpeg; its failures are thrown as
// ThrowJpegFailure does (jpeg_error_exit.h).
#pragma once

#include "picture/rgb_image.h"

#include <vector>

namespace orvanel {

// How finely the colour is sampled against the brightness.
enum class ChromaSampling {
    Full,    // 4:4:4: every pixel keeps its colour, so sharp colour edges stay sharp
    Quarter, // 4:2:0: one colour for each 2 x 2 pixels, libjpeg's default
};

// The picture as a baseline JPEG of the given quality (1 to 100) and chroma sampling with
// optimized Huffman tables.
std::vector<unsigned char> EncodeJpeg(const RgbImage& picture, int quality,
                                      ChromaSampling sampling);

} // namespace orvanel

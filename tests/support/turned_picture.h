// Pictures turned as the Exif Orientation tag's values draw them, independently of the
// program's own turning, and how close two pictures are.
#pragma once

#include "picture/rgb_image.h"

#include <cstdint>

namespace orvanel::test {

// Where a stored pixel (x, y) of a w x h picture stands in the upright picture, for each of the
// tag's values as the Exif standard draws them (1 or any other value: where it is).
struct Landing {
    std::uint32_t x, y;
};
Landing UprightPlace(int orientation, std::uint32_t x, std::uint32_t y, std::uint32_t w,
                     std::uint32_t h);
bool SwapsSides(int orientation);

// The stored picture turned upright as the tag says.
RgbImage UprightReference(const RgbImage& stored, int orientation);
// The picture to store with the tag so that it stands as upright shows it.
RgbImage StoredForUpright(const RgbImage& upright, int orientation);

// The peak signal-to-noise ratio of made against reference in dB, over all bytes of the two
// pictures (of the same size); infinity for equal pictures.
double Psnr(const RgbImage& made, const RgbImage& reference);

} // namespace orvanel::test

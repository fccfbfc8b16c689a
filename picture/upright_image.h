// A picture held in memory turned and mirrored upright.
#pragma once

#include "picture/exif_orientation.h"
#include "picture/rgb_image.h"

#include <cstdint>

namespace orvanel {

// Whether the turn changes anything.
[[nodiscard]] bool IsTurned(const PictureTurn& turn);

// Where a stored pixel (x, y) of a width x height picture stands once turned upright.
struct PixelPlace {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};
[[nodiscard]] PixelPlace UprightPlaceOf(const PictureTurn& turn, std::uint32_t x, std::uint32_t y,
                                        std::uint32_t width, std::uint32_t height);

// The stored picture as the turn makes it stand: every upright pixel taken from where
// PictureTurn says it is stored.
[[nodiscard]] RgbImage UprightImage(const RgbImage& stored, const PictureTurn& turn);

} // namespace orvanel

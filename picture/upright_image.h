// A picture held in memory turned and mirrored upright.
#pragma once

#include "picture/exif_orientation.h"
#include "picture/rgb_image.h"

namespace orvanel {

// The stored picture as the turn makes it stand: every upright pixel taken from where
// PictureTurn says it is stored.
[[nodiscard]] RgbImage UprightImage(const RgbImage& stored, const PictureTurn& turn);

} // namespace orvanel

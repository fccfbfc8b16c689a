// Reading a BMP file into memory through GDI.
#pragma once

#include "wallpaper/rgb_image.h"

#include <optional>
#include <string>

namespace orvanel {

// The BMP at path, loaded with LoadImage as a DIB section and read back in red, green, blue;
// none when GDI cannot load it (no such file, or not a bitmap). Raises OutOfResourcesError when
// GDI cannot hand back its pixels.
std::optional<RgbImage> ReadBitmapPicture(const std::string& path);

} // namespace orvanel

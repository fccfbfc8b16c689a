// Reading a BMP file into memory through GDI.
#pragma once

#include "wallpaper/rgb_image.h"

#include <string>

namespace orvanel {

// The BMP at path, loaded with LoadImage as a DIB section and read back in red, green, blue.
// Raises FileOpenError when the file cannot be opened, BitmapError when GDI cannot load it.
RgbImage ReadBitmapPicture(const std::string& path);

} // namespace orvanel

// Reading a BMP file into memory through GDI.
#pragma once

#include "picture/rgb_image.h"

#include <optional>
#include <string>

namespace orvanel {

// The BMP at path in red, green, blue: the file read once with ReadWholeFile, its headers and
// sizes checked (bmp_file_parts.h), its pixels handed to GDI from memory into a DIB section in
// the file's own format and read back at 24 bits, as LoadImage with LR_CREATEDIBSECTION would
// give them. None when the file cannot be opened or read (ReadWholeFile's FileOpenError: no such
// file, a folder, a file another program holds) or is no bitmap GDI reads. Raises
// OutOfResourcesError for a picture too large to hold and when GDI cannot make or hand back its
// pixels, and OutOfMemoryError for a file too large to read.
std::optional<RgbImage> ReadBitmapPicture(const std::wstring& path);

} // namespace orvanel

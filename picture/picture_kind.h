// Which pictures the program takes, told by the extension of their path.
#pragma once

#include <string>

namespace orvanel {

enum class PictureKind {
    None,   // no picture the program takes
    Bitmap, // a BMP file, which GDI reads
    Jpeg,   // a JPEG file, which the program decodes
};

struct PictureExtension {
    const char* extension; // with its dot, in lower case
    PictureKind kind;
};

// Every extension of a picture the program takes, in the order the Explorer verb names them.
inline constexpr PictureExtension kPictureExtensions[] = {
    {".bmp", PictureKind::Bitmap},
    {".jpeg", PictureKind::Jpeg},
    {".jpg", PictureKind::Jpeg},
};

// The kind of picture path names by its last extension, compared ignoring case under the user's
// locale; None for any other extension and for none.
PictureKind PictureKindOf(const std::wstring& path);
// The same for a path in the ANSI code page.
PictureKind PictureKindOf(const std::string& path);

} // namespace orvanel

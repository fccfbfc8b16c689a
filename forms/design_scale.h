// The 96-dpi design scaled to the display, and the design font.
#pragma once

#include <windows.h>

namespace orvanel {

// A design length in pixels at 96 dpi, scaled to the display's dpi.
int Scaled(int designPixels);
// The design font in face (in the text code page), the character set and height design pixels
// (negative: of the characters, positive: of the line).
HFONT CreateDesignFont(const char* face, BYTE charSet, int height);

} // namespace orvanel

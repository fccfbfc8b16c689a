// The 96-dpi design scaled to the display, and the design font.
#pragma once

#include <windows.h>

namespace orvanel {

// A design length in pixels at 96 dpi, scaled to the display's dpi.
int Scaled(int designPixels);
// The design font in face (in the text code page) and the character set, character height 12
// design pixels.
HFONT CreateDesignFont(const char* face, BYTE charSet);

} // namespace orvanel

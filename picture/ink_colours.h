// The colours of a four-component (CMYK or YCCK) JPEG's inks, as the screen shows them.
#pragma once

#include "picture/rgb_colour.h"

#include <cstddef>
#include <vector>

namespace orvanel {

// Turns count pixels of cyan, magenta, yellow and black ink into blue, green, red and, for
// pixelBytes 4, a fourth byte of 0xFF. Adobe's files, which carry the APP14 marker, hold each ink
// inverted (255 for none); others hold the ink itself.
void InksToBgr(const unsigned char* cmyk, std::size_t count, bool inverted, std::size_t pixelBytes,
               unsigned char* out);

// The 236 colours an inked picture is drawn with at 8 bits and fewer, where libjpeg's
// quantization takes three components only: a cube of 6 levels of each colour and 20 grays
// between its own.
const std::vector<Rgb>& InkPalette();

// Draws blue, green, red rows through InkPalette with Floyd-Steinberg dithering, row after row.
class InkDither {
public:
    explicit InkDither(std::size_t width);
    // The next row's palette indices.
    void Row(const unsigned char* bgr, unsigned char* indices);

private:
    std::size_t width_;
    std::vector<int> errors_; // each pixel's blue, green, red error carried into this row
    std::vector<int> next_;   // and into the next, with one pixel of margin on each side
};

} // namespace orvanel

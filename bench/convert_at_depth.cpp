// The program's own JPEG conversion at a depth given on the command line, for the benchmark:
// the display decides the depth in Orvanel.exe, and no display here has 24 bits per pixel.
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: convert_at_depth JPEG BMP BITS_PER_PIXEL\n");
        return 2;
    }
    try {
        orvanel::ConvertJpegToBitmapFile(argv[1], argv[2], std::atoi(argv[3]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "convert_at_depth: %s\n", error.what());
        return 1;
    }
    return 0;
}

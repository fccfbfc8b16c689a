// A BMP file of one colour, written out by hand.
#include "support/solid_bmp.h"

#include <algorithm>

namespace orvanel::test {

// Builds the whole file in memory: the file header, the info header, then the rows of blue, green
// and red bytes, each row padded to a multiple of four bytes.
std::vector<unsigned char> SolidBmp(int width, int height, COLORREF colour) {
    // Rounds the row up to four bytes: width 5 needs 15 bytes, and (15 + 3) & ~3 gives 16. The
    // extra byte stays zero from the vector's initialisation.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42; // "BM"
    // The pixels follow the headers directly, at 14 + 40 = 54.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + stride * height;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::vector<unsigned char> bytes(file.bfSize);
    std::copy_n(reinterpret_cast<const unsigned char*>(&file), sizeof file, bytes.begin());
    std::copy_n(reinterpret_cast<const unsigned char*>(&info), sizeof info,
                bytes.begin() + sizeof file);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = &bytes[file.bfOffBits + y * stride + x * 3];
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    }
    return bytes;
}

} // namespace orvanel::test

// A BMP file of one colour, written out by hand, for tests that need a picture of a known size.
#pragma once

#include <windows.h>

#include <vector>

namespace orvanel::test {

// The bytes of a 24-bit bottom-up BMP file, width x height pixels of colour.
std::vector<unsigned char> SolidBmp(int width, int height, COLORREF colour);

} // namespace orvanel::test

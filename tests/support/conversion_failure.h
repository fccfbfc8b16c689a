// The error a picture conversion raises, for tests of its failures.
#pragma once

#include "platform/errors.h"

#include <string>

namespace orvanel::test {

// The error ConvertJpegToBitmapFile raises; a test failure (and an error of kind "None") when
// it raises none.
Error FailureOf(const std::string& jpegPath, const std::string& bitmapPath, int bitsPerPixel);

} // namespace orvanel::test

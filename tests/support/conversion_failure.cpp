// The error a picture conversion raises, for tests of its failures.
#include "support/conversion_failure.h"

#include "wallpaper/convert_jpeg_to_bitmap.h"

#include <gtest/gtest.h>

namespace orvanel::test {

Error FailureOf(const std::string& jpegPath, const std::string& bitmapPath, int bitsPerPixel) {
    try {
        ConvertJpegToBitmapFile(jpegPath, bitmapPath, bitsPerPixel);
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "the conversion of " << jpegPath << " succeeded";
    return Error(ErrorKind::WriteError, "(the conversion succeeded)");
}

} // namespace orvanel::test

// The typed failure of turning a JPEG into a BMP; the Windows side turns it into the user's text.
#pragma once

#include <stdexcept>
#include <string>

namespace orvanel {

enum class ConversionFailure {
    JpegError,      // any libjpeg error but its out-of-memory one; JpegMessageCode() tells which
    BitmapTooLarge, // the picture's BMP would not fit the format's 32-bit sizes
};

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(ConversionFailure failure, int jpegMessageCode = 0)
        : std::runtime_error(failure == ConversionFailure::JpegError
                                 ? "JPEG library error " + std::to_string(jpegMessageCode)
                                 : std::string("bitmap too large for the BMP format")),
          failure_(failure), jpegMessageCode_(jpegMessageCode) {}

    ConversionFailure Failure() const noexcept { return failure_; }
    // The JPEG library's message code (its JERR_ numbers); 0 for other failures.
    int JpegMessageCode() const noexcept { return jpegMessageCode_; }

private:
    ConversionFailure failure_;
    int jpegMessageCode_;
};

} // namespace orvanel

// The user's texts for a failed conversion.
#include "wallpaper/conversion_errors.h"

#include <string>

namespace orvanel {

// Turns conversion failures into the errors the user sees, with the library's message code in the
// text for a JPEG failure.
Error OutOfResourcesError() {
    return Error(ErrorKind::OutOfResourcesError, "システム リソースが足りません");
}

Error ErrorFor(const ConversionError& error) {
    switch (error.Failure()) {
    case ConversionFailure::JpegError:
        return Error(ErrorKind::JpegError,
                     "JPEG エラー #" + std::to_string(error.JpegMessageCode()));
    // Leaves the switch, so a bitmap too large is reported as out of resources.
    case ConversionFailure::BitmapTooLarge: break;
    }
    return OutOfResourcesError();
}

} // namespace orvanel

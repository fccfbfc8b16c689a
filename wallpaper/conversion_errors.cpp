// The user's texts for a failed conversion.
#include "wallpaper/conversion_errors.h"

#include <string>

namespace orvanel {

Error OutOfResourcesError(const void* raisedAt) {
    return Error(ErrorKind::OutOfResourcesError, "システム リソースが足りません", raisedAt);
}

Error ErrorFor(const ConversionError& error, const void* raisedAt) {
    switch (error.Failure()) {
    case ConversionFailure::JpegError:
        return Error(ErrorKind::JpegError,
                     "JPEG エラー #" + std::to_string(error.JpegMessageCode()), raisedAt);
    case ConversionFailure::BitmapTooLarge: break;
    }
    return OutOfResourcesError(raisedAt);
}

} // namespace orvanel

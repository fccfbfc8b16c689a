// The user's texts for a failed conversion.
#include "wallpaper/conversion_errors.h"

#include "platform/ui_texts.h"

#include <string>

namespace orvanel {

// Turns a failed conversion into the user's error, handing raisedAt on so that the error carries
// the caller's address.
Error OutOfResourcesError(const void* raisedAt) {
    return Error(ErrorKind::OutOfResourcesError, Text(TextId::OutOfSystemResources), raisedAt);
}

Error ErrorFor(const ConversionError& error, const void* raisedAt) {
    switch (error.Failure()) {
    case ConversionFailure::JpegError:
        return Error(ErrorKind::JpegError,
                     Text(TextId::JpegError, {std::to_string(error.JpegMessageCode())}), raisedAt);
    // A bitmap too large for the format gets the out-of-resources text below, not one of its own.
    case ConversionFailure::BitmapTooLarge: break;
    }
    return OutOfResourcesError(raisedAt);
}

} // namespace orvanel

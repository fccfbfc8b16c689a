// The user's errors for a picture that could not be converted, decoded or held.
#pragma once

#include "picture/conversion_error.h"
#include "platform/errors.h"

#include <new>

namespace orvanel {

// The user's error for a conversion that failed: "JPEG エラー #<code>" (JpegError) for the JPEG
// library's error exit, else "システム リソースが足りません" (OutOfResourcesError).
// Both are raised where they are called.
Error ErrorFor(const ConversionError& error, const void* raisedAt = CodeAddressHere());
// "システム リソースが足りません", also for memory that cannot be had while converting, the JPEG
// library's included.
Error OutOfResourcesError(const void* raisedAt = CodeAddressHere());

// What convert returns; a ConversionError it throws becomes ErrorFor's error, and memory it
// cannot have becomes OutOfResourcesError.
template <typename Convert> auto WithConversionErrors(Convert convert) -> decltype(convert()) {
    try {
        return convert();
    } catch (const ConversionError& error) {
        throw ErrorFor(error);
    } catch (const std::bad_alloc&) {
        throw OutOfResourcesError();
    }
}

} // namespace orvanel

// The program's exception type.
#include "platform/errors.h"

namespace orvanel {

Error::Error(std::string kind, const std::string& message)
    : std::runtime_error(message), kind_(std::move(kind)),
      address_(__builtin_extract_return_addr(__builtin_return_address(0))) {}

} // namespace orvanel

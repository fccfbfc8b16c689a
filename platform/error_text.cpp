// The text of the application's error box.
#include "platform/error_text.h"

namespace orvanel {

std::string ErrorBoxText(const std::string& message, LeadByteTest isLeadByte) {
    const auto last = LastCharacterStart(message, isLeadByte);
    if (last != std::string::npos && static_cast<unsigned char>(message[last]) > '.')
        return message + ".";
    return message;
}

} // namespace orvanel

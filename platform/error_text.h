// The text of the application's error box; no operating-system calls.
#pragma once

#include "platform/ansi_text.h"

#include <string>

namespace orvanel {

// The application's error box: the message, with "." appended when the first byte of its last
// character is greater than that of "." (letters, digits, double-byte characters).
std::string ErrorBoxText(const std::string& message, LeadByteTest isLeadByte);

} // namespace orvanel

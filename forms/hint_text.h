// Hints: a short part, a vertical bar, and a long part; no operating-system calls.
#pragma once

#include "platform/ansi_text.h"

#include <string>

namespace orvanel {

// The text after the first "|" (found character by character); a hint without a bar is both parts.
std::string LongHintPart(const std::string& hint, LeadByteTest isLeadByte);

} // namespace orvanel

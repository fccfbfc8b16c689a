// The file-type list of an open dialog: from "Name|*.ext|Name|*.ext" to the system's form.
#pragma once

#include "platform/ansi_text.h"

#include <string>

namespace orvanel {

// The "|"-separated list as the NUL-separated one the common dialogs read, ending with two NULs
// (both inside the returned bytes). A "|" counts only as a character of its own, never as the
// second byte of a double-byte character. The empty list gives the empty text.
std::string NulSeparatedFilter(const std::string& filter, LeadByteTest isLeadByte);

} // namespace orvanel

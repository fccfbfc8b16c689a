// The texts of the two error boxes; no operating-system calls.
#pragma once

#include "platform/ansi_text.h"

#include <string>

namespace orvanel {

// The application's error box: the message, with "." appended when the first byte of its last
// character is greater than that of "." (letters, digits, double-byte characters).
std::string ErrorBoxText(const std::string& message, LeadByteTest isLeadByte);

// The last-resort box: "<kind> がモジュール <module> の <address> で発生しました。", a line
// break, then the message with a "." added unless it ends with one.
std::string LastResortText(const std::string& kind, const std::string& module, const void* address,
                           const std::string& message);

} // namespace orvanel

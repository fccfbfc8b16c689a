// Texts the system provides: its messages for error codes, and the ANSI code page's lead bytes.
#pragma once

#include <string>

namespace orvanel {

// IsDBCSLeadByte for the system's ANSI code page.
bool IsAnsiLeadByte(unsigned char byte);
// The system's message for an error code in the text code page (platform/text_code_page.h),
// trailing line breaks, blanks and periods removed;
// empty when the system has no text for it.
std::string SystemMessage(unsigned long code);
// Whether two names are the same ignoring case, compared under the user's locale as Windows
// compares key, value and file names.
[[nodiscard]] bool SameNameIgnoringCase(const std::string& a, const std::string& b);

} // namespace orvanel

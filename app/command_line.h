// Splitting the command line into parameters; no operating-system calls.
#pragma once

#include "platform/ansi_text.h"

#include <string>
#include <vector>

namespace orvanel {

// Parameters of a command line, parameter 0 first (the executable's own path). Separators are
// runs of characters 1..32; a double quote opens a stretch that runs to the next one or to the
// end, the quotes themselves dropped; an empty pair of quotes opening a parameter is skipped.
// A double-byte character is one character: its trail byte is never a quote or separator.
std::vector<std::string> SplitCommandLine(const std::string& commandLine, LeadByteTest isLeadByte);
// The same rules on the UTF-16 command line.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);

} // namespace orvanel

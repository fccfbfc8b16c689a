// The logon options a read-back gave, told by how they differ from the window's design.
#pragma once

#include "wallpaper/logon_values.h"

#include <string>
#include <vector>

namespace orvanel::test {

// A text as the comparisons show it: in quotes, and a long one by its ends and its length.
std::string Shown(const std::string& text);

// The fields of options that differ from kDesignedLogonOptions, in field order: "method 1",
// "stretch on", "position on", "x '100'", "y ''".
std::vector<std::string> ChangesFromDesign(const LogonOptions& options);

} // namespace orvanel::test

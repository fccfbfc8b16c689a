// The display options as the command line reads them back from the logon key, for the custom
// actions, which have no window.
#pragma once

#include "wallpaper/logon_values.h"

#include <functional>
#include <string>

namespace orvanel {

// The main window's options as it opens, set from the logon key as its read-back sets them. A
// value that cannot be read is told to report, and the options keep what was read before it, as
// in the window.
[[nodiscard]] LogonOptions
ReadBackLogonOptions(const std::function<void(const std::string&)>& report);

} // namespace orvanel

// Where the program keeps its settings file when the running test executable stands in for it.
#pragma once

#include <string>

namespace orvanel::test {

// The running executable's path with its extension replaced by ".INI".
// The running test executable's path with its extension replaced, e.g. ".hlp".
std::string CompanionPath(const char* extension);
std::string SettingsPath();

} // namespace orvanel::test

// The executable's own path and the companion files named after it.
#pragma once

#include <string>

namespace orvanel {

// Full path of the running executable (GetModuleFileNameA).
std::string ExecutablePath();
// path with its extension (from the last "." after the last "\" or ":") replaced by extension.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
// The executable's path with its extension replaced, e.g. ".INI", ".hlp", ".bmp".
std::string CompanionFile(const std::string& extension);
// path made absolute against the current folder (GetFullPathNameA); path itself on failure.
std::string FullPath(const std::string& path);

} // namespace orvanel

// The executable's own path and the companion files named after it.
#pragma once

#include <string>

namespace orvanel {

// Full path of the running executable in UTF-16 (GetModuleFileNameW), or the program path
// that UseProgramPath gave.
std::wstring WideExecutablePath();
// For a process that runs Orvanel's code without being Orvanel.exe (the package's custom action
// inside msiexec): from then on the program at programPath is the executable, for its own path
// and for the companion files named after it.
void UseProgramPath(const std::wstring& programPath);
// The same in the ANSI code page, as AnsiPath gives it: by its short 8.3 name when the code page
// cannot represent it, the file-open error when it has no such name.
std::string ExecutablePath();
// path with its extension (from the last "." after the last "\" or ":") replaced by extension.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
// The executable's path with its extension replaced, e.g. ".INI", ".hlp", ".bmp".
std::string CompanionFile(const std::string& extension);
// path made absolute against the current folder (GetFullPathNameA); path itself on failure.
std::string FullPath(const std::string& path);

} // namespace orvanel

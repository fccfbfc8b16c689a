// The executable's own path and the companion files named after it.
#pragma once

#include <string>

namespace orvanel {

// Full path of the running executable in UTF-16 (GetModuleFileNameW), as the file system names
// it, whatever the ANSI code page holds; or the program path that UseProgramPath gave.
std::wstring ExecutablePath();
// For a process that runs Orvanel's code without being Orvanel.exe (the package's custom action
// inside msiexec): from then on the program at programPath is the executable, for its own path
// and for the companion files named after it.
void UseProgramPath(const std::wstring& programPath);
// path with its extension (from the last "." after the last "\" or ":") replaced by extension.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension);
// The executable's path with its extension replaced, e.g. L".INI", L".hlp", L".bmp".
std::wstring CompanionFile(const std::wstring& extension);
// The extensions of the companion files that the program writes: the settings file and the
// converted bitmap.
constexpr wchar_t kSettingsFileExtension[] = L".INI";
constexpr wchar_t kConvertedBitmapExtension[] = L".bmp";
// path made absolute against the current folder (GetFullPathName); path itself on failure.
std::string FullPath(const std::string& path);
std::wstring FullPath(const std::wstring& path);

} // namespace orvanel

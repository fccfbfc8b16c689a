// Texts and paths between UTF-16, in which the system names files, and the ANSI code page.
#pragma once

#include <string>

namespace orvanel {

// The text in the ANSI code page when that represents every character of it; false otherwise.
[[nodiscard]] bool ToAnsiExactly(const std::wstring& text, std::string& ansi);
// An ANSI text in UTF-16.
std::wstring ToWide(const std::string& ansi);
// The existing file's short 8.3 path; empty when it has none.
[[nodiscard]] std::wstring ShortPath(const std::wstring& path);
// The text in the ANSI code page with the characters it lacks replaced as the system chooses:
// for showing in a message only, never for a path handed on.
std::string ToAnsiLossy(const std::wstring& text);

} // namespace orvanel

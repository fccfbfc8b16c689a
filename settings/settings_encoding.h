// The settings file's two encodings: the ANSI code page, as long as it holds every character,
// else UTF-16LE with a byte-order mark, which the profile functions read and write as Unicode.
#pragma once

#include <optional>
#include <vector>

namespace orvanel {

// Whether the file's bytes begin with the UTF-16LE byte-order mark.
[[nodiscard]] bool IsUnicodeSettings(const std::vector<unsigned char>& bytes);
// ANSI bytes as UTF-16LE with the byte-order mark.
[[nodiscard]] std::vector<unsigned char> UnicodeSettingsOf(const std::vector<unsigned char>& ansi);
// UTF-16LE bytes after their byte-order mark in the ANSI code page; none when it lacks a
// character of them.
[[nodiscard]] std::optional<std::vector<unsigned char>>
AnsiSettingsOf(const std::vector<unsigned char>& unicode);

} // namespace orvanel

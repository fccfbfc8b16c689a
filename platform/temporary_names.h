// The names of Orvanel's temporary files: one pattern for each way it writes a file, made and
// recognised here alone, so that a later run finds among a folder's files the ones a run that
// ended early left behind.
#pragma once

#include <cstddef>
#include <string>

namespace orvanel {

// How many hexadecimal digits (0-9, a-f) make a temporary name unpredictable.
constexpr std::size_t kTemporaryDigits = 16;

// A file replaced whole (platform/replacing_file.h): "orv" and the digits.
std::string ReplacementTemporaryName(const std::string& digits);
bool IsReplacementTemporaryName(const std::string& name);

// A copy of the file named fileName, made beside it to replace it (the settings file,
// settings/settings_replacement.h): "<fileName>.<digits>.tmp".
std::string CopyTemporaryName(const std::string& fileName, const std::string& digits);
// The same for a file named in UTF-16, whose name the ANSI code page may lack.
std::wstring CopyTemporaryName(const std::wstring& fileName, const std::string& digits);
// The name of the file whose copy name is; empty when name is no such copy.
std::string CopiedFileNameOf(const std::string& name);
// The same for a name in UTF-16.
std::wstring CopiedFileNameOf(const std::wstring& name);

} // namespace orvanel

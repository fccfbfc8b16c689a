// The errors of failed file operations, with the texts of platform/file_texts.h.
#pragma once

#include "platform/errors.h"

#include <string>

namespace orvanel {

// FileOpenError: the file at path could not be opened or read, for the system's error code.
Error FileOpenError(const std::string& path, unsigned long code);
// FileCreateError: the file or folder at path could not be made.
Error FileCreateError(const std::string& path, unsigned long code);
// WriteError: bytes could not be written.
Error WriteError();
// OutOfMemoryError: a file too large to be held in memory.
Error OutOfMemoryError();

} // namespace orvanel

// Reading whole files with the file API.
#pragma once

#include "platform/file_bytes.h"

#include <string>

namespace orvanel {

// Whether a file (not a folder) exists at path.
bool FileExists(const std::string& path);
// The whole file at path, read while other programs may read it but not write it. Failures are
// orvanel::Error: FileOpenError, OutOfMemoryError.
FileBytes ReadWholeFile(const std::string& path);

} // namespace orvanel

// Reading whole files with the file API: pictures the user named, and Orvanel's own files.
#pragma once

#include "platform/file_bytes.h"

#include <string>

namespace orvanel {

// Whether a file (not a folder) exists at path.
bool FileExists(const std::string& path);
// The whole file at path, read while other programs may read it but not write it: a picture the
// user named (the current user's wallpaper, a drop, the command line, the open dialog). A path
// of a device, a pipe or a mailslot (platform/device_path.h) is refused before anything opens
// it, and so is anything else that is not a file on a disk; a pipe's server learns nothing of
// the caller (SECURITY_IDENTIFICATION). Failures are orvanel::Error: FileOpenError,
// OutOfMemoryError.
FileBytes ReadWholeFile(const std::string& path);
// The same for a file of Orvanel's own (in its folder, or the logon picture it wrote), refusing
// links: the file must be a plain file at path itself (platform/plain_files.h), else
// FileOpenError.
FileBytes ReadPlainFile(const std::string& path);

} // namespace orvanel

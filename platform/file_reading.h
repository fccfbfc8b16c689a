// Reading whole files with the file API: pictures the user named, and Orvanel's own files. Paths
// are taken in UTF-16; one in the ANSI code page is the same path.
#pragma once

#include "platform/file_bytes.h"

#include <string>

namespace orvanel {

// Whether a file (not a folder) exists at path.
[[nodiscard]] bool FileExists(const std::wstring& path);
[[nodiscard]] bool FileExists(const std::string& path);
// Raises FileOpenError when path, as given or made absolute, names a device, a pipe or a
// mailslot (platform/device_path.h): such a path is never opened, nor written anywhere.
void RefuseDeviceOrPipe(const std::wstring& path);
// Raises FileOpenError unless path, made absolute, lies on a lettered drive of a local fixed or
// removable disk: a device or a pipe as RefuseDeviceOrPipe does, a share or a network drive for
// ERROR_NETWORK_ACCESS_DENIED, any other drive for ERROR_NOT_SUPPORTED. Nothing is opened.
void RefuseUnlessOnLocalDisk(const std::wstring& path);
// The whole file at path, read while other programs may read it but not write it: a picture the
// user named (the current user's wallpaper, a drop, the command line, the open dialog). A path
// of a device, a pipe or a mailslot (platform/device_path.h) is refused before anything opens
// it, and so is anything else that is not a file on a disk; a pipe's server learns nothing of
// the caller (SECURITY_IDENTIFICATION). Failures are orvanel::Error: FileOpenError,
// OutOfMemoryError.
[[nodiscard]] FileBytes ReadWholeFile(const std::wstring& path);
[[nodiscard]] FileBytes ReadWholeFile(const std::string& path);
// The same for a file of Orvanel's own (in its folder, or the logon picture it wrote), refusing
// links: the file must be a plain file at path itself (platform/plain_files.h), else
// FileOpenError.
[[nodiscard]] FileBytes ReadPlainFile(const std::wstring& path);
[[nodiscard]] FileBytes ReadPlainFile(const std::string& path);

} // namespace orvanel

// The errors of failed file operations, with the texts of platform/file_texts.h. Each is raised
// where it is called (raisedAt, Error's address).
#pragma once

#include "platform/errors.h"

#include <string>

namespace orvanel {

// FileOpenError: the file at path could not be opened or read, for the system's error code.
Error FileOpenError(const std::string& path, unsigned long code,
                    const void* raisedAt = CodeAddressHere());
Error FileOpenError(const std::wstring& path, unsigned long code,
                    const void* raisedAt = CodeAddressHere());
// FileCreateError: the file or folder at path could not be made.
Error FileCreateError(const std::string& path, unsigned long code,
                      const void* raisedAt = CodeAddressHere());
Error FileCreateError(const std::wstring& path, unsigned long code,
                      const void* raisedAt = CodeAddressHere());
// FileDeleteError: the file at path could not be deleted, or was no plain file.
Error FileDeleteError(const std::string& path, unsigned long code,
                      const void* raisedAt = CodeAddressHere());
Error FileDeleteError(const std::wstring& path, unsigned long code,
                      const void* raisedAt = CodeAddressHere());
// FolderRemoveError: the empty folder could not be removed, or was no plain folder.
Error FolderRemoveError(const std::string& folder, unsigned long code,
                        const void* raisedAt = CodeAddressHere());
// UnsafeFolderError: a folder that must be Orvanel's own is a link, or not a folder
// (notPlain), or others than SYSTEM and the administrators own it or may change it.
Error UnsafeFolderError(const std::string& folder, bool notPlain,
                        const void* raisedAt = CodeAddressHere());
// WriteError: bytes could not be written.
Error WriteError(const void* raisedAt = CodeAddressHere());
// OutOfMemoryError: a file too large to be held in memory.
Error OutOfMemoryError(const void* raisedAt = CodeAddressHere());

} // namespace orvanel

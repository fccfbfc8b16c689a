// Deleting Orvanel's own files and the folders it made, never through a link.
#pragma once

#include <string>

namespace orvanel {

// Deletes the file at path once it is found to be a plain file at path itself
// (platform/plain_files.h), through the handle that was checked where Windows can (Vista and
// later). False when there is no file; raises FileDeleteError when it cannot delete it or the
// check fails.
bool DeletePlainFile(const std::wstring& path);
bool DeletePlainFile(const std::string& path);
// Deletes the file at path in the same way when it is a plain file that no one holds open: it is
// opened sharing nothing, which fails while any other handle to it is open, such as the one a
// writer keeps until its temporary file is in place. False when there is no file, when it is
// held, or when it is no plain file (a link, a file of several names), which stays as it is;
// raises FileDeleteError when it cannot delete it.
bool DeleteUnheldPlainFile(const std::wstring& path);
// Checks, changing nothing, that DeletePlainFile could delete the file at path: that it is a
// plain file at path that opens for writing and deleting (a read-only or locked file does not).
// Nothing there passes; raises FileDeleteError as DeletePlainFile would.
void CheckPlainFileDeletable(const std::wstring& path);
void CheckPlainFileDeletable(const std::string& path);
// Removes the folder when it is empty, once it is found to be a plain folder at its path, through
// the handle that was checked where Windows can. False when there is no folder or it is not
// empty; raises FolderRemoveError when it cannot remove an empty folder or the check fails.
bool RemoveEmptyFolder(const std::string& folder);

} // namespace orvanel

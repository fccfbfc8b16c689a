// Whole-file reads and atomic replacement of the logon screens' pictures, and their folders.
#pragma once

#include <string>
#include <vector>

namespace orvanel {

// Whether a file (not a folder) exists at path.
bool FileExists(const std::string& path);
// The whole file, read while others may read it too; raises FileOpenError.
std::vector<unsigned char> ReadWholeFileBytes(const std::string& path);
// Writes bytes to a temporary file beside path and moves it over path once complete, so path
// holds either its earlier contents or all of bytes; raises FileCreateError or WriteError.
void ReplaceFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);
// Creates the folder and any missing folders above it; returns those it created, outermost
// first. Raises FileCreateError naming the folder that could not be made.
std::vector<std::string> CreateFolders(const std::string& folder);
// The path's folder part, without the final "\".
std::string ParentFolder(const std::string& path);

} // namespace orvanel

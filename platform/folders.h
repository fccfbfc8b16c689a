// Making folders with their missing parents, and the folder part of a path.
#pragma once

#include <string>
#include <vector>

namespace orvanel {

// Whether anything (a file, a folder, a link) is at path.
[[nodiscard]] bool PathExists(const std::string& path);
// The folder and the folders above it that do not exist yet, innermost first.
std::vector<std::string> MissingFolders(const std::string& folder);
// Creates the folder and any missing folders above it; returns those it created, outermost
// first. Raises FileCreateError naming the folder that could not be made.
std::vector<std::string> CreateFolders(const std::string& folder);
// The path's folder part, without the final "\".
std::string ParentFolder(const std::string& path);

} // namespace orvanel

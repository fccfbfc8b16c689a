// Making folders with the file API, and the folder part of a path.
#include "platform/folders.h"

#include "platform/ansi_text.h"
#include "platform/file_errors.h"
#include "platform/system_text.h"

#include <windows.h>

#include <algorithm>

namespace orvanel {

bool PathExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> MissingFolders(const std::string& folder) {
    std::vector<std::string> missing;
    for (std::string at = folder; !at.empty() && !PathExists(at); at = ParentFolder(at))
        missing.push_back(at);
    return missing;
}

std::vector<std::string> CreateFolders(const std::string& folder) {
    std::vector<std::string> missing = MissingFolders(folder);
    std::reverse(missing.begin(), missing.end());
    for (const std::string& at : missing) {
        if (!::CreateDirectoryA(at.c_str(), nullptr)) throw FileCreateError(at, ::GetLastError());
    }
    return missing;
}

std::string ParentFolder(const std::string& path) {
    std::string::size_type end = 0;
    ForEachCharacter(path, IsAnsiLeadByte, [&](std::string::size_type i) {
        if (path[i] == '\\') end = i;
    });
    // "C:\" stays itself: its folder part is the drive.
    return end <= 2 ? std::string() : path.substr(0, end);
}

} // namespace orvanel

// Telling device, pipe and mailslot paths from file paths by their first components.
#include "platform/device_path.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace orvanel {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The path's non-empty components between separators, character by character.
std::vector<std::string> ComponentsOf(const std::string& path, LeadByteTest isLeadByte) {
    std::vector<std::string> components(1);
    ForEachCharacter(path, isLeadByte, [&](std::string::size_type i) {
        if (IsSeparator(path[i])) {
            if (!components.back().empty()) components.emplace_back();
        } else {
            components.back() += path.substr(i, CharacterSizeAt(path, i, isLeadByte));
        }
    });
    if (components.back().empty()) components.pop_back();
    return components;
}

bool EqualsIgnoringCase(const std::string& text, const char* ascii) {
    const std::string wanted(ascii);
    return text.size() == wanted.size() &&
           std::equal(text.begin(), text.end(), wanted.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Whether path is "\\?\", a drive letter, ":\" and more: a file path the system takes as it stands.
bool IsLongFormDrivePath(const std::string& path) {
    const char drive = path.size() >= 7 ? static_cast<char>(path[4] | 0x20) : '\0';
    return path.compare(0, 4, "\\\\?\\") == 0 && drive >= 'a' && drive <= 'z' && path[5] == ':' &&
           path[6] == '\\';
}

// A UTF-16 path with its ASCII characters as they are and every other one as a byte that is
// none of them: only ASCII separators, letters and names decide what a path names.
std::string AsciiSkeletonOf(const std::wstring& path) {
    std::string ascii;
    for (const wchar_t c : path)
        ascii += c < 0x80 ? static_cast<char>(c) : '\x80';
    return ascii;
}

} // namespace

bool NamesDeviceOrPipe(const std::string& path, LeadByteTest isLeadByte) {
    if (path.size() < 2 || !IsSeparator(path[0])) return false;
    const bool deviceNamespace = path.size() >= 4 && IsSeparator(path[3]) &&
                                 ((IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?')) ||
                                  (path[1] == '?' && path[2] == '?'));
    if (deviceNamespace) return !IsLongFormDrivePath(path);
    if (!IsSeparator(path[1])) return false;
    // "\\server\share\...": the share names the pipes and mailslots of the server.
    const std::vector<std::string> components = ComponentsOf(path, isLeadByte);
    return components.size() >= 2 && (EqualsIgnoringCase(components[1], "pipe") ||
                                      EqualsIgnoringCase(components[1], "mailslot"));
}

char DriveLetterOf(const std::string& fullPath) {
    const bool longForm = fullPath.size() >= 4 && IsSeparator(fullPath[0]) &&
                          IsSeparator(fullPath[1]) && fullPath[2] == '?' &&
                          IsSeparator(fullPath[3]);
    const std::string drive = longForm ? fullPath.substr(4) : fullPath;
    if (drive.size() < 3 || drive[1] != ':' || !IsSeparator(drive[2])) return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

bool NamesDeviceOrPipe(const std::wstring& path) {
    return NamesDeviceOrPipe(AsciiSkeletonOf(path), [](unsigned char) { return false; });
}

char DriveLetterOf(const std::wstring& fullPath) {
    return DriveLetterOf(AsciiSkeletonOf(fullPath));
}

} // namespace orvanel

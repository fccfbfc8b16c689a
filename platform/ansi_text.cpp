// Character-wise scanning of ANSI texts.
#include "platform/ansi_text.h"

namespace orvanel {

// Finds separators and extensions in texts whose characters may take two bytes. The ANSI path
// functions scan forward from the start, because the second byte of a character can equal a
// backslash and only the scan tells them apart. The UTF-16 overload and the message trimming can
// look straight at the end.
std::string::size_type ExtensionStart(const std::string& path, LeadByteTest isLeadByte) {
    std::string::size_type last = std::string::npos;
    ForEachCharacter(path, isLeadByte, [&](std::string::size_type i) {
        const char c = path[i];
        if (c == '.' || c == '\\' || c == ':') last = i;
    });
    return last != std::string::npos && path[last] == '.' ? last : std::string::npos;
}

std::string ExtensionOf(const std::string& path, LeadByteTest isLeadByte) {
    const auto start = ExtensionStart(path, isLeadByte);
    return start == std::string::npos ? std::string() : path.substr(start);
}

std::string::size_type LastCharacterStart(const std::string& text, LeadByteTest isLeadByte) {
    std::string::size_type last = std::string::npos;
    ForEachCharacter(text, isLeadByte, [&](std::string::size_type i) { last = i; });
    return last;
}

std::string DropTrailingBackslash(const std::string& folder, LeadByteTest isLeadByte) {
    const auto last = LastCharacterStart(folder, isLeadByte);
    // last + 1 differs from the size when the last character takes two bytes, so a final byte
    // equal to a backslash is kept there.
    if (last == std::string::npos || last == 0 || last + 1 != folder.size() || folder[last] != '\\')
        return folder;
    const auto before = LastCharacterStart(folder.substr(0, last), isLeadByte);
    if (before + 1 == last && folder[before] == ':') return folder;
    return folder.substr(0, last);
}

std::wstring DropTrailingBackslash(const std::wstring& folder) {
    const auto size = folder.size();
    // The size test keeps the root "\" and guards the index size - 2.
    if (size < 2 || folder[size - 1] != L'\\' || folder[size - 2] == L':') return folder;
    return folder.substr(0, size - 1);
}

std::string TrimMessageEnd(std::string text) {
    while (!text.empty()) {
        const char c = text.back();
        if (c != '\r' && c != '\n' && c != ' ' && c != '.') break;
        text.pop_back();
    }
    return text;
}

} // namespace orvanel

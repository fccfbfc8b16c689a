// Character-wise scanning of ANSI (single- or double-byte) texts; no operating-system calls.
#pragma once

#include <string>

namespace orvanel {

// Whether a byte opens a double-byte character in the code page in use.
using LeadByteTest = bool (*)(unsigned char);

// Bytes of the character that starts at position i: two for a lead byte with a byte after it,
// else one.
inline std::string::size_type CharacterSizeAt(const std::string& text, std::string::size_type i,
                                              LeadByteTest isLeadByte) {
    return isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Calls visit(position) for the first byte of every character, in order.
template <typename Visit>
void ForEachCharacter(const std::string& text, LeadByteTest isLeadByte, Visit visit) {
    for (std::string::size_type i = 0; i < text.size(); i += CharacterSizeAt(text, i, isLeadByte))
        visit(i);
}

// Position of the extension's "." in path: the last of ".", "\" and ":" found character by
// character, when that is a "."; npos when there is none.
std::string::size_type ExtensionStart(const std::string& path, LeadByteTest isLeadByte);
// The extension with its dot, or the empty text.
std::string ExtensionOf(const std::string& path, LeadByteTest isLeadByte);

// Position of the first byte of the text's last character; npos for the empty text.
std::string::size_type LastCharacterStart(const std::string& text, LeadByteTest isLeadByte);

// folder without one trailing "\", unless the character before it is ":" (a drive root such as
// C:\) or there is none (the root "\"), as a dialog's initial folder is held.
std::string DropTrailingBackslash(const std::string& folder, LeadByteTest isLeadByte);
// The same for a folder in UTF-16.
std::wstring DropTrailingBackslash(const std::wstring& folder);

// text without trailing line breaks, blanks and periods (as system messages are shown).
std::string TrimMessageEnd(std::string text);

} // namespace orvanel

// Splitting the command line into parameters.
#include "app/command_line.h"

#include <type_traits>

namespace orvanel {

namespace {

template <typename Char> bool IsSeparator(Char c) {
    const auto code = static_cast<unsigned long>(static_cast<std::make_unsigned_t<Char>>(c));
    return code >= 1 && code <= 32;
}

// Units of the character at position i: UTF-16 counts every unit as a character.
std::string::size_type CharacterUnitsAt(const std::string& s, std::string::size_type i,
                                        LeadByteTest isLeadByte) {
    return CharacterSizeAt(s, i, isLeadByte);
}
std::wstring::size_type CharacterUnitsAt(const std::wstring&, std::wstring::size_type,
                                         LeadByteTest) {
    return 1;
}

// The splitting rules on either kind of text; isLeadByte is null for UTF-16.
template <typename Char>
std::vector<std::basic_string<Char>> Split(const std::basic_string<Char>& commandLine,
                                           LeadByteTest isLeadByte) {
    std::vector<std::basic_string<Char>> parameters;
    // The command line ends at its first NUL.
    const std::basic_string<Char> s = commandLine.substr(0, commandLine.find(Char(0)));
    typename std::basic_string<Char>::size_type i = 0;
    for (;;) {
        // Skip separators and empty quote pairs in front of a parameter.
        for (;;) {
            while (i < s.size() && IsSeparator(s[i]))
                ++i;
            if (i + 1 < s.size() && s[i] == '"' && s[i + 1] == '"') {
                i += 2;
                continue;
            }
            break;
        }
        if (i >= s.size()) break;

        std::basic_string<Char> parameter;
        bool quoted = false;
        while (i < s.size() && (quoted || !IsSeparator(s[i]))) {
            if (s[i] == '"') {
                quoted = !quoted;
                ++i;
            } else {
                const auto units = CharacterUnitsAt(s, i, isLeadByte);
                parameter.append(s, i, units);
                i += units;
            }
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine, LeadByteTest isLeadByte) {
    return Split(commandLine, isLeadByte);
}

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
    return Split<wchar_t>(commandLine, nullptr);
}

} // namespace orvanel

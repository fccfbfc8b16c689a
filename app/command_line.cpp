// Splitting the command line into parameters.
#include "app/command_line.h"

#include <type_traits>

namespace orvanel {

namespace {

template <typename Char> bool IsSeparator(Char c) {
    const auto code = static_cast<unsigned long>(static_cast<std::make_unsigned_t<Char>>(c));
    return code >= 1 && code <= 32;
}

// The splitting rules on either kind of text; isLeadByte is null for UTF-16, where every
// character is one unit.
template <typename Char>
std::vector<std::basic_string<Char>> Split(const std::basic_string<Char>& s,
                                           LeadByteTest isLeadByte) {
    std::vector<std::basic_string<Char>> parameters;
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
        if (i >= s.size() || s[i] == '\0') break;

        std::basic_string<Char> parameter;
        bool quoted = false;
        while (i < s.size() && s[i] != '\0' && (quoted || !IsSeparator(s[i]))) {
            if (s[i] == '"') {
                quoted = !quoted;
                ++i;
            } else if (isLeadByte && isLeadByte(static_cast<unsigned char>(s[i])) &&
                       i + 1 < s.size() && s[i + 1] != '\0') {
                parameter.append(s, i, 2);
                i += 2;
            } else {
                parameter += s[i++];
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

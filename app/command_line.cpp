// Splitting the command line into parameters.
#include "app/command_line.h"

namespace orvanel {

namespace {

bool IsSeparator(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine, LeadByteTest isLeadByte) {
    std::vector<std::string> parameters;
    // The command line ends at its first NUL.
    const std::string s = commandLine.substr(0, commandLine.find('\0'));
    std::string::size_type i = 0;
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

        std::string parameter;
        bool quoted = false;
        while (i < s.size() && (quoted || !IsSeparator(s[i]))) {
            if (s[i] == '"') {
                quoted = !quoted;
                ++i;
            } else {
                const auto size = CharacterSizeAt(s, i, isLeadByte);
                parameter.append(s, i, size);
                i += size;
            }
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

} // namespace orvanel

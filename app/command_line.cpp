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
    const std::string& s = commandLine;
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
        if (i >= s.size() || s[i] == '\0') break;

        std::string parameter;
        bool quoted = false;
        while (i < s.size() && s[i] != '\0' && (quoted || !IsSeparator(s[i]))) {
            if (s[i] == '"') {
                quoted = !quoted;
                ++i;
            } else if (isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
                       s[i + 1] != '\0') {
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

} // namespace orvanel

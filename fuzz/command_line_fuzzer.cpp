// Fuzzing the command-line splitter: the split ends at a NUL, keeps within the input, and
// quoting every parameter again gives the same parameters back.
#include "app/command_line.h"
#include "platform/ansi_text.h"
#include "support/shift_jis.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace orvanel;

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "command-line check failed: %s\n", what);
    std::abort();
}

// Whether the parameter survives being put in double quotes: no quote character of its own, not
// empty (an empty pair is skipped), and no lead byte at its end that would swallow the quote.
bool QuotesCleanly(const std::string& parameter) {
    if (parameter.empty()) return false;
    for (std::string::size_type i = 0; i < parameter.size();) {
        const auto byte = static_cast<unsigned char>(parameter[i]);
        if (IsShiftJisLeadByte(byte)) {
            if (i + 1 == parameter.size()) return false;
            i += 2;
        } else {
            if (byte == '"') return false;
            ++i;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> parameters = SplitCommandLine(line, IsShiftJisLeadByte);

    std::size_t bytes = 0;
    for (const std::string& parameter : parameters) {
        Check(parameter.find('\0') == std::string::npos, "NUL inside a parameter");
        bytes += parameter.size();
    }
    Check(bytes <= size, "parameters longer than the line");

    const std::string beforeNul = line.substr(0, line.find('\0'));
    Check(SplitCommandLine(beforeNul, IsShiftJisLeadByte) == parameters, "split passes a NUL");

    std::vector<std::string> clean;
    std::string requoted;
    for (const std::string& parameter : parameters) {
        if (!QuotesCleanly(parameter)) continue;
        clean.push_back(parameter);
        requoted += " \"" + parameter + "\"";
    }
    Check(SplitCommandLine(requoted, IsShiftJisLeadByte) == clean, "quoted parameters change");
    return 0;
}

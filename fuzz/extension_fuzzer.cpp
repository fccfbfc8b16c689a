// Fuzzing the extension rule and its character scanning: the extension starts at a "." that
// begins a character and no ".", "\" or ":" character follows it; a trail byte never counts.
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
    std::fprintf(stderr, "extension check failed: %s\n", what);
    std::abort();
}

// Positions where characters begin: a lead byte with a byte after it takes two.
std::vector<std::string::size_type> CharacterStarts(const std::string& text) {
    std::vector<std::string::size_type> starts;
    for (std::string::size_type i = 0; i < text.size();) {
        starts.push_back(i);
        const bool doubleByte =
            IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        i += doubleByte ? 2 : 1;
    }
    return starts;
}

bool IsStop(char c) {
    return c == '.' || c == '\\' || c == ':';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string::size_type> starts = CharacterStarts(path);

    std::string::size_type lastStop = std::string::npos;
    for (const auto i : starts)
        if (IsStop(path[i])) lastStop = i;
    const std::string::size_type expected =
        lastStop != std::string::npos && path[lastStop] == '.' ? lastStop : std::string::npos;
    const std::string::size_type start = ExtensionStart(path, IsShiftJisLeadByte);
    Check(start == expected, "extension start");
    const std::string extension = ExtensionOf(path, IsShiftJisLeadByte);
    Check(extension == (start == std::string::npos ? std::string() : path.substr(start)),
          "extension text");
    // A folder in front changes nothing.
    Check(ExtensionOf("C:\\a.b\\" + path, IsShiftJisLeadByte) == extension, "folder in front");

    const auto last = LastCharacterStart(path, IsShiftJisLeadByte);
    Check(last == (starts.empty() ? std::string::npos : starts.back()), "last character start");

    const std::string folder = DropTrailingBackslash(path, IsShiftJisLeadByte);
    if (folder != path) {
        Check(folder.size() + 1 == path.size() && path.back() == '\\', "more than one \\ dropped");
        Check(last == path.size() - 1, "a trail byte was dropped");
        Check(last > 0 && path[starts[starts.size() - 2]] != ':', "drive root lost its \\");
    }

    const std::string trimmed = TrimMessageEnd(path);
    Check(path.compare(0, trimmed.size(), trimmed) == 0, "trimming changed the text");
    return 0;
}

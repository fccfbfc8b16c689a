// Turning the settings file's bytes from one encoding into the other.
#include "settings/settings_encoding.h"

#include "platform/ansi_path.h"

#include <string>

namespace orvanel {

namespace {
constexpr unsigned char kByteOrderMark[] = {0xFF, 0xFE};
} // namespace

bool IsUnicodeSettings(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 2 && bytes[0] == kByteOrderMark[0] && bytes[1] == kByteOrderMark[1];
}

std::vector<unsigned char> UnicodeSettingsOf(const std::vector<unsigned char>& ansi) {
    const std::wstring text = ToWide(std::string(ansi.begin(), ansi.end()));
    std::vector<unsigned char> unicode(std::begin(kByteOrderMark), std::end(kByteOrderMark));
    for (const wchar_t unit : text) {
        unicode.push_back(static_cast<unsigned char>(unit & 0xFF));
        unicode.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return unicode;
}

std::optional<std::vector<unsigned char>>
AnsiSettingsOf(const std::vector<unsigned char>& unicode) {
    std::wstring text;
    for (std::size_t i = 2; i + 1 < unicode.size(); i += 2)
        text += static_cast<wchar_t>(unicode[i] | unicode[i + 1] << 8);
    std::string ansi;
    if (!ToAnsiExactly(text, ansi)) return std::nullopt;
    return std::vector<unsigned char>(ansi.begin(), ansi.end());
}

} // namespace orvanel

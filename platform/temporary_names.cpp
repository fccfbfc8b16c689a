// The temporary names' patterns, compared byte by byte: the digits are lower case as made.
#include "platform/temporary_names.h"

namespace orvanel {

namespace {

constexpr char kReplacementPrefix[] = "orv";
constexpr char kCopySuffix[] = ".tmp";

// Whether name holds exactly kTemporaryDigits lower-case hexadecimal digits from position at.
bool HasDigitsAt(const std::string& name, std::size_t at) {
    if (name.size() < at + kTemporaryDigits) return false;
    for (std::size_t i = at; i < at + kTemporaryDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

} // namespace

std::string ReplacementTemporaryName(const std::string& digits) {
    return kReplacementPrefix + digits;
}

bool IsReplacementTemporaryName(const std::string& name) {
    constexpr std::size_t prefix = sizeof kReplacementPrefix - 1;
    return name.size() == prefix + kTemporaryDigits &&
           name.compare(0, prefix, kReplacementPrefix) == 0 && HasDigitsAt(name, prefix);
}

std::string CopyTemporaryName(const std::string& fileName, const std::string& digits) {
    return fileName + "." + digits + kCopySuffix;
}

std::wstring CopyTemporaryName(const std::wstring& fileName, const std::string& digits) {
    // The added part is ASCII, which widens character by character.
    const std::string added = CopyTemporaryName(std::string(), digits);
    return fileName + std::wstring(added.begin(), added.end());
}

std::string CopiedFileNameOf(const std::string& name) {
    constexpr std::size_t suffix = sizeof kCopySuffix - 1;
    // At least one byte of the file's name, the dot, the digits and the suffix.
    if (name.size() < 1 + 1 + kTemporaryDigits + suffix) return std::string();
    const std::size_t digits = name.size() - suffix - kTemporaryDigits;
    if (name.compare(name.size() - suffix, suffix, kCopySuffix) != 0 || name[digits - 1] != '.' ||
        !HasDigitsAt(name, digits)) {
        return std::string();
    }
    return name.substr(0, digits - 1);
}

std::wstring CopiedFileNameOf(const std::wstring& name) {
    // The copy's own part is ASCII: its last characters, narrowed, are looked at alone.
    constexpr std::size_t added = 1 + kTemporaryDigits + sizeof kCopySuffix - 1;
    if (name.size() <= added) return std::wstring();
    std::string tail(1, '_');
    for (std::size_t i = name.size() - added; i < name.size(); ++i) {
        if (name[i] > 0x7F) return std::wstring();
        tail += static_cast<char>(name[i]);
    }
    if (CopiedFileNameOf(tail) != "_") return std::wstring();
    return name.substr(0, name.size() - added);
}

} // namespace orvanel

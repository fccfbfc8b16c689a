// Texts and paths between UTF-16 and the ANSI code page.
#include "platform/ansi_path.h"

#include <windows.h>

#include <vector>

namespace orvanel {

// Converts through the system's two-call pattern: a first call with no buffer returns the size, a
// second fills a string of that size. Lengths are passed explicitly, so no terminator is counted,
// and empty texts return early because the system treats a zero length as an error. The exact
// conversion leaves its output untouched when it returns false.
bool ToAnsiExactly(const std::wstring& text, std::string& ansi) {
    if (text.empty()) {
        ansi.clear();
        return true;
    }
    BOOL usedDefault = FALSE;
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(),
                              static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
    // WC_NO_BEST_FIT_CHARS makes a lookalike substitution count as a default character; without it
    // the text could change with usedDefault still FALSE.
    if (size <= 0 || usedDefault) return false;
    std::string converted(static_cast<std::string::size_type>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()),
                          &converted[0], size, nullptr, &usedDefault);
    if (usedDefault) return false;
    ansi = std::move(converted);
    return true;
}

std::wstring ToWide(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int size =
        ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<std::wstring::size_type>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], size);
    return wide;
}

std::wstring ShortPath(const std::wstring& path) {
    const DWORD size = ::GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::vector<wchar_t> buffer(size, L'\0');
    const DWORD length = ::GetShortPathNameW(path.c_str(), buffer.data(), size);
    // The size counts the terminator but a successful length does not: C:\A gives 5, then 4. A
    // length of size or more means the path outgrew the buffer between the calls.
    return length == 0 || length >= size ? std::wstring() : std::wstring(buffer.data(), length);
}

std::string ToAnsiLossy(const std::wstring& text) {
    if (text.empty()) return {};
    // Flags of 0 allow lookalike characters, and no usedDefault is asked for, so the caller can't
    // tell that something was replaced.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::string::size_type>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &ansi[0], size,
                          nullptr, nullptr);
    return ansi;
}

} // namespace orvanel

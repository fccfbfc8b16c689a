// Texts read back through the wide functions, in Shift-JIS, as the tables hold them.
#pragma once

#include <windows.h>

#include <string>

namespace orvanel {

// UTF-16 in code page 932 (characters it lacks as "?").
inline std::string ShiftJisOf(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = ::WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::string::size_type>(size), '\0');
    ::WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size,
                          nullptr, nullptr);
    return text;
}

// Shift-JIS (a test's text) in UTF-8, as an unattended run writes it to a pipe or a file.
inline std::string Utf8OfShiftJis(const std::string& shiftJis) {
    if (shiftJis.empty()) return {};
    std::wstring wide(shiftJis.size(), L'\0');
    wide.resize(static_cast<std::wstring::size_type>(
        ::MultiByteToWideChar(932, 0, shiftJis.data(), static_cast<int>(shiftJis.size()), &wide[0],
                              static_cast<int>(wide.size()))));
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::string::size_type>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], size,
                          nullptr, nullptr);
    return utf8;
}

// UTF-8 in Shift-JIS (characters it lacks as "?").
inline std::string ShiftJisOfUtf8(const std::string& utf8) {
    if (utf8.empty()) return {};
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::wstring::size_type>(::MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
        static_cast<int>(wide.size()))));
    return ShiftJisOf(wide);
}

// The window's text read with GetWindowTextW, in code page 932.
inline std::string WideWindowTextOf(HWND window) {
    std::wstring text(static_cast<std::wstring::size_type>(::GetWindowTextLengthW(window)) + 1,
                      L'\0');
    const int length = ::GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<std::wstring::size_type>(length) : 0);
    return ShiftJisOf(text);
}

} // namespace orvanel

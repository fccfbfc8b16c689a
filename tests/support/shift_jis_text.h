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

// The window's text read with GetWindowTextW, in code page 932.
inline std::string WideWindowTextOf(HWND window) {
    std::wstring text(static_cast<std::wstring::size_type>(::GetWindowTextLengthW(window)) + 1,
                      L'\0');
    const int length = ::GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<std::wstring::size_type>(length) : 0);
    return ShiftJisOf(text);
}

} // namespace orvanel

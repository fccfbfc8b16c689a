// The code page of the program's texts, and their conversions.
#include "platform/text_code_page.h"

#include "platform/ui_language.h"

#include <windows.h>

namespace orvanel {

namespace {

constexpr UINT kShiftJis = 932;

std::wstring WideOf(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int size =
        ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::wstring::size_type>(size), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
    return wide;
}

std::string NarrowOf(UINT codePage, const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<std::string::size_type>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size,
                          nullptr, nullptr);
    return text;
}

} // namespace

unsigned TextCodePage() {
    static const unsigned codePage = [] {
        const UINT ansi = ::GetACP();
        const bool holdsTheTexts = UserUiLanguage() != UiLanguage::Japanese || ansi == kShiftJis;
        return holdsTheTexts ? ansi : static_cast<UINT>(CP_UTF8);
    }();
    return codePage;
}

bool IsTextLeadByte(unsigned char byte) {
    return TextCodePage() != CP_UTF8 && ::IsDBCSLeadByteEx(TextCodePage(), byte) != FALSE;
}

std::wstring WideText(const std::string& text) {
    return WideOf(TextCodePage(), text);
}

std::string TextOfWide(const std::wstring& wide) {
    return NarrowOf(TextCodePage(), wide);
}

std::string TextOfAnsi(const std::string& ansi) {
    if (TextCodePage() == ::GetACP()) return ansi;
    return TextOfWide(WideOf(CP_ACP, ansi));
}

} // namespace orvanel

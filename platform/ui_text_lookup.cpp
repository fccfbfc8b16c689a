// The texts in the user's language and the program's text code page.
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"

#include <windows.h>

#include <array>

namespace orvanel {

namespace {

// The tables hold Shift-JIS; English is ASCII, the same bytes in every code page.
constexpr UINT kTableCodePage = 932;

std::string InTextCodePage(const char* text) {
    if (TextCodePage() == kTableCodePage) return text;
    const std::string bytes(text);
    const int size = ::MultiByteToWideChar(kTableCodePage, 0, bytes.data(),
                                           static_cast<int>(bytes.size()), nullptr, 0);
    if (size <= 0) return bytes;
    std::wstring wide(static_cast<std::wstring::size_type>(size), L'\0');
    ::MultiByteToWideChar(kTableCodePage, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0],
                          size);
    return TextOfWide(wide);
}

} // namespace

const std::string& Text(TextId id) {
    static const std::array<std::string, kTextCount> texts = [] {
        std::array<std::string, kTextCount> all;
        for (std::size_t i = 0; i < kTextCount; ++i)
            all[i] = InTextCodePage(LanguageText(UserUiLanguage(), static_cast<TextId>(i)));
        return all;
    }();
    return texts[static_cast<std::size_t>(id)];
}

std::string Text(TextId id, std::initializer_list<std::string> inserts) {
    return WithInserts(Text(id), inserts);
}

} // namespace orvanel

// A text of a language's table, and the inserts of a text.
#include "platform/ui_texts.h"

namespace orvanel {

const char* LanguageText(UiLanguage language, TextId id) {
    switch (language) {
    case UiLanguage::Japanese: return JapaneseText(id);
    case UiLanguage::English: return EnglishText(id);
    }
    return EnglishText(id);
}

std::string WithInserts(const std::string& pattern, std::initializer_list<std::string> inserts) {
    std::string text;
    text.reserve(pattern.size());
    // Neither "%" nor a digit is ever the second byte of a Shift-JIS or UTF-8 character.
    for (std::string::size_type i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[++i] - '1');
            if (index < inserts.size()) text += *(inserts.begin() + index);
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace orvanel

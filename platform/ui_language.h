// The languages of the program's texts, and the one the user's interface asks for.
#pragma once

namespace orvanel {

// Every language the program's texts come in; each has a table of its own (platform/ui_texts.h).
enum class UiLanguage {
    Japanese,
    English,
};

// Japanese when the primary language of the user's interface language is Japanese (whatever the
// ANSI code page), English for every other language. Asked once per process.
UiLanguage UserUiLanguage();

} // namespace orvanel

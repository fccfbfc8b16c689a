// The language the user's interface asks for.
#include "platform/ui_language.h"

#include <windows.h>

namespace orvanel {

UiLanguage UserUiLanguage() {
    static const UiLanguage language = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE
                                           ? UiLanguage::Japanese
                                           : UiLanguage::English;
    return language;
}

} // namespace orvanel

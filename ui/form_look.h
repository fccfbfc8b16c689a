// What every window of this program shares: the icon of its window class and its design font,
// in the face and character set of the user's language.
#pragma once

#include "forms/form.h"
#include "platform/ui_texts.h"
#include "ui/resource_ids.h"

namespace orvanel {

inline const FormLook kProgramLook{ORVANEL_MAIN_ICON, Text(TextId::DesignFontFace).c_str(),
                                   static_cast<BYTE>(UserUiLanguage() == UiLanguage::Japanese
                                                         ? SHIFTJIS_CHARSET
                                                         : DEFAULT_CHARSET)};

} // namespace orvanel

// What every window of this program shares: the icon of its window class and its design font,
// in the face and character set of the user's language.
#pragma once

#include "forms/form.h"
#include "platform/ui_texts.h"
#include "ui/resource_ids.h"

namespace orvanel {

// The design's Japanese font has characters 12 pixels high, which fill its lines; a Latin face
// draws its letters within lines as high as the designed labels, 12 pixels.
inline const FormLook kProgramLook =
    UserUiLanguage() == UiLanguage::Japanese
        ? FormLook{ORVANEL_MAIN_ICON, Text(TextId::DesignFontFace).c_str(), SHIFTJIS_CHARSET, -12}
        : FormLook{ORVANEL_MAIN_ICON, Text(TextId::DesignFontFace).c_str(), DEFAULT_CHARSET, 12};

} // namespace orvanel

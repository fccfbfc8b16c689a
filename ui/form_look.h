// What every window of this program shares: the icon of its window class and its design font.
#pragma once

#include "forms/form.h"
#include "ui/resource_ids.h"

namespace orvanel {

constexpr FormLook kProgramLook{ORVANEL_MAIN_ICON, "ＭＳ Ｐゴシック"};

} // namespace orvanel

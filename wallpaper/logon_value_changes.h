// The changes of the five logon values that make a picture the logon wallpaper.
#pragma once

#include "wallpaper/logon_values.h"
#include "wallpaper/logon_values_record.h"

#include <string>
#include <vector>

namespace orvanel {

// The changes that make wallpaper (exactly as given, in UTF-16) the logon wallpaper laid out by
// options: "WallpaperStyle", "TileWallpaper", "Wallpaper" and the origin values written, or the
// origin values deleted, in this order. An apply of several steps makes them a LogonValuesChange
// of its own and commits it once its last step is done.
[[nodiscard]] std::vector<LogonValueChange> LogonValueChangesFor(const std::wstring& wallpaper,
                                                                 const LogonOptions& options);

} // namespace orvanel

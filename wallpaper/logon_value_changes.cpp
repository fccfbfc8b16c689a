// The five logon values' changes from a wallpaper's path and the display options.
#include "wallpaper/logon_value_changes.h"

#include "platform/ansi_path.h"

namespace orvanel {

std::vector<LogonValueChange> LogonValueChangesFor(const std::wstring& wallpaper,
                                                   const LogonOptions& options) {
    const auto origin = [&](const std::string& text) {
        return options.positionGiven ? ValueState(WideTextValue(ToWide(text))) : ValueState();
    };
    return {{"WallpaperStyle", WideTextValue(options.stretch ? L"2" : L"0")},
            {"TileWallpaper", WideTextValue(TilesPicture(options) ? L"1" : L"0")},
            {"Wallpaper", WideTextValue(wallpaper)},
            {"WallpaperOriginX", origin(options.originX)},
            {"WallpaperOriginY", origin(options.originY)}};
}

} // namespace orvanel

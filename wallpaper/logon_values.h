// The five logon wallpaper values under HKEY_USERS\.DEFAULT\Control Panel\Desktop.
#pragma once

#include <string>

namespace orvanel {

// The display options as the main window holds them.
struct LogonOptions {
    int displayMethod; // -1 none selected, 0 centred, 1 tiled
    bool stretch;
    bool positionGiven;
    std::string originX;
    std::string originY;
};

// Whether the options tile the picture, as "TileWallpaper" is written "1": any display method
// but centred.
inline bool TilesPicture(const LogonOptions& options) {
    return options.displayMethod != 0;
}

// Writes "WallpaperStyle", "TileWallpaper", "Wallpaper" (wallpaper exactly as given, in UTF-16)
// and the origin values, or deletes the origin values, in this order (LogonValueChangesFor,
// logon_value_changes.h), as one transaction with the record of what they held before Orvanel
// (logon_values_record.h): a failed write raises and the values are as before.
void WriteLogonValues(const std::wstring& wallpaper, const LogonOptions& options);

// The options as the main window is designed: no display method chosen, not stretched, no
// position given, both origins "0". The window opens with them, and a read-back starts from them.
inline const LogonOptions kDesignedLogonOptions{-1, false, false, "0", "0"};

// Sets options from the logon values, in order: display method, stretch (only ever set),
// position given, then the origin texts when it is given. A registry error ends it where it
// happens: what it had not reached keeps what options held.
void ReadLogonOptions(LogonOptions& options);

} // namespace orvanel

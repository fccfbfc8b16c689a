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
// and the origin values, or deletes the origin values, in this order. A failed write ends it
// there.
void WriteLogonValues(const std::wstring& wallpaper, const LogonOptions& options);

// The main window's option controls, as the read-back sets them.
class LogonOptionControls {
public:
    virtual void SetDisplayMethod(int index) = 0;
    virtual void SetStretch(bool checked) = 0;
    virtual void SetPositionGiven(bool checked) = 0;
    virtual void SetOriginX(const std::string& text) = 0;
    virtual void SetOriginY(const std::string& text) = 0;

protected:
    ~LogonOptionControls() = default;
};

// Sets the controls from the logon values, in order: display method, stretch (only ever
// checked), position given, then the origin texts when it is given. A registry error ends it
// where it happens.
void ReadLogonOptions(LogonOptionControls& controls);

} // namespace orvanel

// Writing the logon wallpaper values and reading them back into the option controls.
#include "wallpaper/logon_values.h"

#include "platform/registry.h"

#include <windows.h>

namespace orvanel {

namespace {

constexpr char kLogonDesktopKey[] = "\\.DEFAULT\\Control Panel\\Desktop";

RegistryHandle OpenLogonDesktopKey() {
    RegistryHandle registry(HKEY_USERS);
    // Not checked: when the key does not open, every value reads as empty and the first write
    // reports the failure, naming its value.
    static_cast<void>(registry.OpenKey(kLogonDesktopKey, true));
    return registry;
}

} // namespace

void WriteLogonValues(const std::wstring& wallpaper, const LogonOptions& options) {
    RegistryHandle registry = OpenLogonDesktopKey();
    registry.WriteString("WallpaperStyle", options.stretch ? "2" : "0");
    registry.WriteString("TileWallpaper", TilesPicture(options) ? "1" : "0");
    registry.WriteString("Wallpaper", wallpaper);
    if (options.positionGiven) {
        registry.WriteString("WallpaperOriginX", options.originX);
        registry.WriteString("WallpaperOriginY", options.originY);
    } else {
        registry.DeleteValue("WallpaperOriginX");
        registry.DeleteValue("WallpaperOriginY");
    }
}

void ReadLogonOptions(LogonOptionControls& controls) {
    const RegistryHandle registry = OpenLogonDesktopKey();
    controls.SetDisplayMethod(registry.ReadString("TileWallpaper") == "0" ? 0 : 1);
    if (registry.ReadString("WallpaperStyle") == "2") controls.SetStretch(true);
    const bool positionGiven = !registry.ReadString("WallpaperOriginX").empty();
    controls.SetPositionGiven(positionGiven);
    if (positionGiven) {
        controls.SetOriginX(registry.ReadString("WallpaperOriginX"));
        controls.SetOriginY(registry.ReadString("WallpaperOriginY"));
    }
}

} // namespace orvanel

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

void ReadLogonOptions(LogonOptions& options) {
    const RegistryHandle registry = OpenLogonDesktopKey();
    options.displayMethod = registry.ReadString("TileWallpaper") == "0" ? 0 : 1;
    if (registry.ReadString("WallpaperStyle") == "2") options.stretch = true;
    options.positionGiven = !registry.ReadString("WallpaperOriginX").empty();
    if (options.positionGiven) {
        options.originX = registry.ReadString("WallpaperOriginX");
        options.originY = registry.ReadString("WallpaperOriginY");
    }
}

} // namespace orvanel

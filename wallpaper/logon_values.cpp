// Writing the logon wallpaper values and reading them back into the option controls.
#include "wallpaper/logon_values.h"

#include "platform/registry.h"
#include "wallpaper/logon_value_changes.h"
#include "wallpaper/logon_values_record.h"

#include <windows.h>

namespace orvanel {

namespace {

// Stores the classic logon wallpaper settings in the .DEFAULT profile under HKEY_USERS and loads
// them back into the option controls. Both directions use the same key and texts, so a change to
// the texts written must be matched in the reading.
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
    ChangeLogonValues(LogonValueChangesFor(wallpaper, options));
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

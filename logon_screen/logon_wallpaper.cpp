// Applying a chosen picture to the classic logon desktop and the newer logon screens.
#include "logon_screen/logon_wallpaper.h"

#include "logon_screen/leftover_temporaries.h"
#include "logon_screen/logon_screen.h"
#include "picture/picture_kind.h"
#include "platform/file_reading.h"
#include "platform/machine_lock.h"
#include "platform/replacing_file.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"
#include "wallpaper/logon_value_changes.h"
#include "wallpaper/logon_values_record.h"

#include <optional>

namespace orvanel {

void ApplyLogonWallpaper(const std::wstring& path, const LogonOptions& options) {
    // One run at a time changes the logon state; the converted bitmap is part of it.
    const MachineLock locked = LockLogonState();
    // What runs that ended early left goes before this run makes temporary files of its own.
    RemoveLeftoverTemporaries();
    // Before any value names it: the logon desktop, running as SYSTEM, would open it.
    if (!path.empty()) RefuseDeviceOrPipe(path);
    LogonScreenUpdate logonScreen(path, options);
    std::wstring wallpaper = path;
    // The new bitmap takes the earlier one's place last, once every other step is done.
    std::optional<ReplacingFile> bitmap;
    bool bitmapInPlace = false;
    if (IsConvertedToBitmap(PictureKindOf(path))) {
        wallpaper = ConvertedBitmapPath();
        bitmap.emplace(wallpaper, FreeSpaceRule::KeepReserve);
        ConvertJpegAtDisplayDepth(path, *bitmap, logonScreen.Sharing());
        // One that cannot take it now fails with the system's own error before anything else.
        if (!bitmap->IsReplaceable()) {
            bitmap->Commit();
            bitmapInPlace = true;
        }
    }
    // A step that fails after the values are written puts them back as they were.
    LogonValuesChange values(LogonValueChangesFor(wallpaper, options));
    logonScreen.Apply();
    if (bitmap && !bitmapInPlace) bitmap->Commit();
    values.Commit();
}

} // namespace orvanel

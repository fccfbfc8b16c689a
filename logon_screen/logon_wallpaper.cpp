// Applying a chosen picture to the classic logon desktop and the newer logon screens.
#include "logon_screen/logon_wallpaper.h"

#include "logon_screen/leftover_temporaries.h"
#include "logon_screen/logon_screen.h"
#include "picture/picture_kind.h"
#include "platform/file_reading.h"
#include "platform/machine_lock.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"

namespace orvanel {

void ApplyLogonWallpaper(const std::wstring& path, const LogonOptions& options) {
    // One run at a time changes the logon state; the converted bitmap is part of it.
    const MachineLock locked = LockLogonState();
    // What runs that ended early left goes before this run makes temporary files of its own.
    RemoveLeftoverTemporaries();
    // Before any value names it: the logon desktop, running as SYSTEM, would open it.
    if (!path.empty()) RefuseDeviceOrPipe(path);
    LogonScreenUpdate logonScreen(path, options);
    const std::wstring wallpaper = IsConvertedToBitmap(PictureKindOf(path))
                                       ? ConvertJpegToBitmap(path, logonScreen.Sharing())
                                       : path;
    WriteLogonValues(wallpaper, options);
    logonScreen.Apply();
}

} // namespace orvanel

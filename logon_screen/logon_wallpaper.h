// The whole apply of a chosen picture: the classic logon desktop and the newer logon screens.
#pragma once

#include "wallpaper/logon_values.h"

#include <string>

namespace orvanel {

// Makes the picture at path the logon wallpaper, laid out by options: a JPEG converted into the
// converted bitmap, the classic logon values naming it, then the logon screen of the running
// Windows (logon_screen.h), all from one reading and one decoding of a JPEG. An empty path
// takes the wallpaper off both. One transaction: when a step after the classic values fails, they
// are put back as they were and the converted bitmap stays the earlier one, and the step's error
// is raised. All of it under the logon state's lock (platform/machine_lock.h):
// when another run holds it for 30 seconds, it raises having changed nothing. A path naming a
// device or a pipe is refused with FileOpenError before anything is written.
void ApplyLogonWallpaper(const std::wstring& path, const LogonOptions& options);

} // namespace orvanel

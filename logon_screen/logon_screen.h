// The logon screens of Windows 7 and later, which ignore the classic logon desktop's values.
#pragma once

#include "wallpaper/logon_values.h"

#include <string>

namespace orvanel {

// Puts the picture at path on the logon screen of the running Windows, as its version reads it,
// laid out on the screen as the options lay it out on the classic logon desktop (the layout of
// logon_screen_picture.h); nothing happens on Windows that show the classic logon desktop or
// offer no setting (Vista). An empty path, or one that names no picture Orvanel can read (the
// classic values take any path), gives back what the first apply found.
void SetLogonScreenPicture(const std::string& path, const LogonOptions& options);

} // namespace orvanel

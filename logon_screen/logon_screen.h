// The logon screens of Windows 7 and later, which ignore the classic logon desktop's values.
#pragma once

#include <string>

namespace orvanel {

// Puts the picture at path on the logon screen of the running Windows, as its version reads it;
// nothing happens on Windows that show the classic logon desktop or offer no setting (Vista).
// An empty path, or one that names no picture Orvanel can read (the classic values take any
// path), gives back what the first apply found.
void SetLogonScreenPicture(const std::string& path);

} // namespace orvanel

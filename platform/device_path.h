// Paths that name a device, a pipe or a mailslot rather than a file; no operating-system calls.
#pragma once

#include "platform/ansi_text.h"

#include <string>

namespace orvanel {

// Whether path (either slash) lies in a device namespace ("\\.\...", "\\?\...", "\??\...") or
// names a pipe or a mailslot of any server ("\\server\pipe\...", "\\server\mailslot\..."). A file
// on a share ("\\server\share\..."), every drive path and a drive path in the long form
// ("\\?\C:\...", backslashes only) are files. Check the path as given and made absolute: "NUL"
// or "C:\x\COM1" become "\\.\NUL" and "\\.\COM1" only then.
bool NamesDeviceOrPipe(const std::string& path, LeadByteTest isLeadByte);
// The same for a path in UTF-16.
bool NamesDeviceOrPipe(const std::wstring& path);
// The drive letter, in upper case, of an absolute path on a lettered drive ("C:\..." or
// "\\?\C:\...", either slash); 0 for every other path (a share, a device, a pipe, a path that
// is not absolute).
char DriveLetterOf(const std::string& fullPath);
char DriveLetterOf(const std::wstring& fullPath);

} // namespace orvanel

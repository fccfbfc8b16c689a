// The settings file beside the executable: the main window's bounds, the open dialog's folder and
// whether the status bar is shown, kept from one interactive run to the next.
#pragma once

#include "platform/bounds.h"

#include <string>

namespace orvanel {

struct WindowSettings {
    Bounds bounds; // the main window's outer bounds on the screen
    // The open dialog's initial folder, as the dialog holds it; empty for its own default.
    std::wstring initialDir;
    bool statusBarVisible;
};

// The executable's path with the extension ".INI".
std::wstring SettingsFilePath();

// The settings in the file at path. Every key that is missing or unreadable keeps its value from
// defaults; reading never fails.
WindowSettings ReadSettings(const std::wstring& path, const WindowSettings& defaults);

// Writes the six keys in order into a copy of the file beside it (an empty one when there is no
// file yet), creating its sections as needed, and moves the copy over the file: other sections
// and keys stay, and the file holds either all it held or all the new keys, whenever the process
// ends. Any failure (the folder, the file or a key refused) raises SettingsFileError
// ("<path> に書き込めません"), and the file keeps what it held. The system's cache of the copy is
// flushed in every case. The file stays in the ANSI code page, byte for byte as the profile
// functions write it there, while that holds every character of it; otherwise it becomes
// UTF-16LE with a byte-order mark (settings/settings_encoding.h), and back once it holds them
// again.
void WriteSettings(const std::wstring& path, const WindowSettings& settings);

} // namespace orvanel

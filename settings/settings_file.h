// The settings file beside the executable: the main window's bounds, the open dialog's folder and
// whether the status bar is shown, kept from one interactive run to the next.
#pragma once

#include <string>

namespace orvanel {

struct WindowSettings {
    int left;
    int top;
    int width;
    int height;
    // The open dialog's initial folder, as the dialog holds it; empty for its own default.
    std::string initialDir;
    bool statusBarVisible;
};

// The executable's path with the extension ".INI".
std::string SettingsFilePath();

// The settings in the file at path. Every key that is missing or unreadable keeps its value from
// defaults; reading never fails.
WindowSettings ReadSettings(const std::string& path, const WindowSettings& defaults);

// Writes the six keys in order, each straight to the file, creating it and its sections as needed.
// The first write the system refuses raises SettingsFileError ("<path> に書き込めません"); the keys
// written before it stay. The system's cache of the file is flushed in every case.
void WriteSettings(const std::string& path, const WindowSettings& settings);

} // namespace orvanel

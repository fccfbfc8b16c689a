// The temporary files that runs which ended early left wherever Orvanel writes.
#pragma once

namespace orvanel {

// Deletes the stale temporary files (platform/stale_temporaries.h) beside the executable (the
// converted bitmap's and the settings file's), in the own folder when it passes its check (a
// folder that does not is left to the steps that use it), and in the Windows 7 OEM background
// folder. Beside an executable that the ANSI code page cannot name there is no settings file.
// Raises FileOpenError or FileDeleteError as RemoveStaleReplacements does.
void RemoveLeftoverTemporaries();

} // namespace orvanel

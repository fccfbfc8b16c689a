// Registering a window as a drop target for files from Explorer.
#pragma once

#include <windows.h>

namespace orvanel {

// DragAcceptFiles, and on systems that filter messages between integrity levels (an elevated
// window under a non-elevated Explorer), letting the drop messages through to this window.
void AcceptDroppedFiles(HWND window);

} // namespace orvanel

// Registering a window as a drop target for files from Explorer, and the drop's owner.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <shellapi.h>

namespace orvanel {

// A drop handle from WM_DROPFILES, handed back to the shell with DragFinish.
using DragFinishOnExit = ReleasedOnExit<HDROP, ::DragFinish>;

// DragAcceptFiles, and on systems that filter messages between integrity levels (an elevated
// window under a non-elevated Explorer), letting the drop messages through to this window.
void AcceptDroppedFiles(HWND window);

} // namespace orvanel

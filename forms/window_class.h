// The one registration of the framework's window classes.
#pragma once

#include <windows.h>

namespace orvanel {

// What differs between the framework's window classes.
struct WindowClass {
    const char* name;
    WNDPROC procedure;
    int windowExtraBytes = 0;       // room for the window's own values (GetWindowLongPtr)
    HBRUSH background = nullptr;    // null for a window that paints all of itself
    const char* iconName = nullptr; // an icon resource of the module, null for none
};

// Registers the class in module, with the arrow cursor, unless module has it already.
void RegisterWindowClassOnce(HINSTANCE module, const WindowClass& windowClass);

} // namespace orvanel

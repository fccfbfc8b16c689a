// The framework's own window classes: their one registration, and the window procedure of those
// that paint all of themselves.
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

// Registers the class in module as a Unicode window class, with the arrow cursor, unless module
// has it already.
void RegisterWindowClassOnce(HINSTANCE module, const WindowClass& windowClass);

// The messages of a window that paints all of itself with paint: the background is never erased
// first, WM_PAINT and WM_PRINTCLIENT go to paint, the rest to DefWindowProc.
LRESULT SelfPaintingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               void (*paint)(HWND, HDC));
// Fills area with the background of window's parent (the button face when it has none).
void FillWithParentBackground(HWND window, HDC dc, const RECT& area);

} // namespace orvanel

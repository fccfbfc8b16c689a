// The one registration of the framework's window classes.
#include "forms/window_class.h"

namespace orvanel {

void RegisterWindowClassOnce(HINSTANCE module, const WindowClass& windowClass) {
    WNDCLASSEXA registered = {};
    registered.cbSize = sizeof registered;
    if (::GetClassInfoExA(module, windowClass.name, &registered)) return;
    registered = {};
    registered.cbSize = sizeof registered;
    registered.lpfnWndProc = windowClass.procedure;
    registered.cbWndExtra = windowClass.windowExtraBytes;
    registered.hInstance = module;
    registered.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    registered.hbrBackground = windowClass.background;
    registered.lpszClassName = windowClass.name;
    if (windowClass.iconName) registered.hIcon = ::LoadIconA(module, windowClass.iconName);
    ::RegisterClassExA(&registered);
}

} // namespace orvanel

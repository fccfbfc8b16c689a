/* A program that shows a window without restricting the DLL search first, as Windows' default
   order then searches its own folder: the control that shows a planted DLL is really found. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    HWND window = CreateWindowExA(0, "STATIC", "unguarded", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  NULL, NULL, NULL, NULL);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    HDC screen = GetDC(NULL);
    if (screen) ReleaseDC(NULL, screen);
    DestroyWindow(window);
    return 0;
}

// Entry point.
#include "platform/module_path.h"
#include <windows.h>
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ::MessageBoxA(nullptr, orvanel::CompanionFile(".bmp").c_str(), "テスト", MB_OK);
    return 0;
}

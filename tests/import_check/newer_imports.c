/* A program that needs Windows Vista: its import table must fail the Windows 2000 check. */
#undef WINVER
#undef _WIN32_WINNT
#define WINVER 0x0600
#define _WIN32_WINNT 0x0600
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <uxtheme.h>

int main(int argc, char** argv) {
    if (argc < 2) return 0; /* the import table is what counts; running does nothing */
    char value[16];
    size_t length = 0;
    getenv_s(&length, value, sizeof value, argv[1]);
    SetWindowTheme(NULL, L"Explorer", NULL);
    printf("%s %lu %llu\n", getenv(argv[1]), GetTickCount(), GetTickCount64());
    return 0;
}

/* A program that uses only what Windows 2000 offers, from every DLL the product links to. */
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc < 2) return 0; /* the import table is what counts; running does nothing */
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    char path[MAX_PATH];
    SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, 0, path);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, NULL, NULL);
    ShellExecuteA(NULL, "open", argv[1], NULL, NULL, SW_SHOWNORMAL);
    DragAcceptFiles(NULL, FALSE);
    OPENFILENAMEA dialog = {0};
    GetOpenFileNameA(&dialog);
    HKEY key;
    if (RegOpenKeyExA(HKEY_USERS, ".DEFAULT", 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    SetLayeredWindowAttributes(NULL, 0, 255, LWA_ALPHA);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    LARGE_INTEGER size;
    GetFileSizeEx(GetStdHandle(STD_INPUT_HANDLE), &size);
    FILE* file = fopen(argv[1], "rb");
    if (file) fclose(file);
    fprintf(stderr, "%s %lu\n", getenv("PATH"), GetTickCount());
    return 0;
}

/* Asks the visible top-level windows of a running program to close, as the close box does.
 * Usage: close-windows.exe PROGRAM.exe SECONDS
 * Waits up to SECONDS for such a window, posts WM_CLOSE to each one found then, and exits 0;
 * exits 1 when none appeared in time, 2 on a wrong command line. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <tlhelp32.h>

enum { MAX_PROCESSES = 64 };

struct Search {
    DWORD processes[MAX_PROCESSES];
    int processCount;
    int closed;
};

static int FindProcesses(const char* exeName, struct Search* search) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    search->processCount = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && search->processCount < MAX_PROCESSES;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, exeName) == 0)
            search->processes[search->processCount++] = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return search->processCount;
}

static BOOL CALLBACK CloseIfOwned(HWND window, LPARAM parameter) {
    struct Search* search = (struct Search*)parameter;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    for (int i = 0; i < search->processCount; ++i) {
        if (search->processes[i] == owner && IsWindowVisible(window)) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            ++search->closed;
        }
    }
    return TRUE;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: close-windows PROGRAM.exe SECONDS\n");
        return 2;
    }
    const DWORD deadline = GetTickCount() + (DWORD)atoi(argv[2]) * 1000;
    struct Search search = {{0}, 0, 0};
    do {
        if (FindProcesses(argv[1], &search)) EnumWindows(CloseIfOwned, (LPARAM)&search);
        if (search.closed) {
            printf("asked %d window(s) of %s to close\n", search.closed, argv[1]);
            return 0;
        }
        Sleep(50);
    } while ((LONG)(deadline - GetTickCount()) > 0);
    fprintf(stderr, "no visible window of %s within %s s\n", argv[1], argv[2]);
    return 1;
}

// Soak probe (scripts/soak.sh): applies a JPEG many times, in this process or through
// Orvanel.exe's command line, and reports whether handle, GDI-object and memory counts stay flat.
//   hardening_soak_probe inprocess COUNT JPEG
//   hardening_soak_probe commandline COUNT EXE JPEG
// Exit code 0 when the counts stayed flat, 1 when they grew, 2 on a failed apply.
#include "platform/errors.h"
#include "platform/handles.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"
#include "wallpaper/logon_values.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace orvanel;

namespace {

struct Counts {
    long handles = -1;    // -1: no way to count them here
    long gdiObjects = -1; // likewise
    long userObjects = -1;
    long privateKilobytes = 0;
    long workingSetKilobytes = 0;
};

// The process's handles, from the system's handle list (NtQuerySystemInformation, class 16):
// GetProcessHandleCount is missing before XP SP1 and answers 0 under Wine.
long HandlesFromSystemList() {
    using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("ntdll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    struct Entry {
        ULONG ownerPid;
        BYTE objectType;
        BYTE flags;
        USHORT value;
        void* object;
        ULONG access;
    };
    std::vector<unsigned char> buffer(1 << 16);
    ULONG needed = 0;
    LONG status;
    while ((status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
           static_cast<LONG>(0xC0000004)) // STATUS_INFO_LENGTH_MISMATCH
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
    if (status != 0) return -1;
    const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
    const auto* entries = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG));
    long mine = 0;
    for (ULONG i = 0; i < count; ++i)
        if (entries[i].ownerPid == ::GetCurrentProcessId()) ++mine;
    return mine;
}

long HandleCount() {
    using HandleCountOf = BOOL(WINAPI*)(HANDLE, PDWORD);
    const auto handleCount = reinterpret_cast<HandleCountOf>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32"), "GetProcessHandleCount")));
    DWORD handles = 0;
    if (handleCount && handleCount(::GetCurrentProcess(), &handles) && handles > 0)
        return static_cast<long>(handles);
    return HandlesFromSystemList();
}

// The GDI objects in the process's handle table (the PEB's GdiSharedHandleTable as Wine lays it
// out: 65536 entries of 24 bytes, the type at byte 14): GetGuiResources answers 0 under Wine.
long GdiObjectsFromHandleTable() {
    const auto* teb = reinterpret_cast<const unsigned char*>(NtCurrentTeb());
    const auto* peb = *reinterpret_cast<const unsigned char* const*>(teb + 0x30);
    const auto* table = *reinterpret_cast<const unsigned char* const*>(peb + 0x94);
    if (!table || ::IsBadReadPtr(table, 0x10000 * 24)) return -1;
    long count = 0;
    for (int i = 0; i < 0x10000; ++i)
        if (table[i * 24 + 14] != 0) ++count;
    return count;
}

long GdiObjects() {
    const DWORD fromSystem = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    return fromSystem > 0 ? static_cast<long>(fromSystem) : GdiObjectsFromHandleTable();
}

long UserObjects() {
    const DWORD fromSystem = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    return fromSystem > 0 ? static_cast<long>(fromSystem) : -1;
}

// Whether a counter follows what it counts: up by the objects made, back down once they go.
template <typename Make, typename Free>
bool Follows(long (*counter)(), int made, Make make, Free free) {
    const long before = counter();
    std::vector<decltype(make())> objects;
    for (int i = 0; i < made; ++i)
        objects.push_back(make());
    const long during = counter();
    for (auto object : objects)
        free(object);
    return before >= 0 && during - before == made && counter() == before;
}

bool handlesCounted = false;
bool gdiCounted = false;

void CheckCounters() {
    handlesCounted = Follows(
        HandleCount, 10, [] { return ::CreateEventA(nullptr, TRUE, FALSE, nullptr); },
        [](HANDLE event) { ::CloseHandle(event); });
    gdiCounted = Follows(
        GdiObjects, 10, [] { return ::CreateBitmap(4, 4, 1, 1, nullptr); },
        [](HBITMAP bitmap) { ::DeleteObject(bitmap); });
    std::printf("handle count %s, GDI object count %s\n",
                handlesCounted ? "checked" : "NOT AVAILABLE",
                gdiCounted ? "checked" : "NOT AVAILABLE");
}

Counts Measure() {
    Counts counts;
    if (handlesCounted) counts.handles = HandleCount();
    if (gdiCounted) counts.gdiObjects = GdiObjects();
    counts.userObjects = UserObjects();
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory)) {
        counts.privateKilobytes = static_cast<long>(memory.PagefileUsage / 1024);
        counts.workingSetKilobytes = static_cast<long>(memory.WorkingSetSize / 1024);
    }
    return counts;
}

void Print(const char* when, int runs, const Counts& counts) {
    std::printf("%s %d: handles %ld, GDI objects %ld, USER objects %ld, private %ld kB, "
                "working set %ld kB\n",
                when, runs, counts.handles, counts.gdiObjects, counts.userObjects,
                counts.privateKilobytes, counts.workingSetKilobytes);
    std::fflush(stdout);
}

// Flat: no handle or object more than at the baseline, and memory within 1 MB of it.
bool Flat(const Counts& baseline, const Counts& now) {
    return now.handles <= baseline.handles && now.gdiObjects <= baseline.gdiObjects &&
           now.userObjects <= baseline.userObjects &&
           now.privateKilobytes <= baseline.privateKilobytes + 1024;
}

// The JPEG converted into the converted bitmap and the logon values written, as the program's
// one apply operation does.
void ApplyInProcess(const std::string& jpeg) {
    const std::string bitmap = ConvertJpegToBitmap(jpeg);
    WriteLogonValues(bitmap, LogonOptions{1, false, false, "0", "0"});
}

DWORD RunCommandLine(const std::string& exe, const std::string& jpeg) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = "\"" + exe + "\" \"" + jpeg + "\"";
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        return 1000 + ::GetLastError();
    }
    const CloseHandleOnExit processHandle(process.hProcess);
    const CloseHandleOnExit threadHandle(process.hThread);
    if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 99);
        return 99;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "inprocess" && argc == 4) || (mode == "commandline" && argc == 5))) {
        std::fprintf(stderr, "usage: %s inprocess COUNT JPEG | commandline COUNT EXE JPEG\n",
                     argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    CheckCounters();
    // The first runs fill caches (libraries, the system's file and registry caches).
    const int warmUp = count < 100 ? 1 : 50;
    Counts baseline;
    for (int run = 1; run <= count; ++run) {
        try {
            if (mode == "inprocess") {
                ApplyInProcess(argv[3]);
            } else if (const DWORD code = RunCommandLine(argv[3], argv[4]); code != 0) {
                std::printf("run %d ended with exit code %lu\n", run, code);
                return 2;
            }
        } catch (const Error& error) {
            std::printf("run %d failed: %s\n", run, error.what());
            return 2;
        }
        if (run == warmUp) {
            baseline = Measure();
            Print("after", run, baseline);
        }
    }
    const Counts last = Measure();
    Print("after", count, last);
    const bool flat = Flat(baseline, last);
    std::printf("%s: %s\n", mode.c_str(), flat ? "flat" : "GREW");
    return flat ? 0 : 1;
}

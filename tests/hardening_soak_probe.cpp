// Soak probe (scripts/soak.sh): applies a JPEG many times, in this process or through
// Orvanel.exe's command line, and reports whether handle, GDI-object and memory counts stay flat.
//   hardening_soak_probe inprocess COUNT JPEG
//   hardening_soak_probe commandline COUNT EXE JPEG
// Exit code 0 when the counts stayed flat, 1 when they grew, 2 on a failed apply.
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/system_function.h"
#include "support/process_counts.h"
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

long HandleCount() {
    const auto handleCount =
        SystemFunction<BOOL WINAPI(HANDLE, PDWORD)>("kernel32", "GetProcessHandleCount");
    DWORD handles = 0;
    if (handleCount && handleCount(::GetCurrentProcess(), &handles) && handles > 0)
        return static_cast<long>(handles);
    return test::KernelHandlesOf(::GetCurrentProcessId());
}

long GdiObjects() {
    const DWORD fromSystem = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    return fromSystem > 0 ? static_cast<long>(fromSystem)
                          : test::GdiObjectsOf(::GetCurrentProcess());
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
    const std::wstring bitmap = ConvertJpegToBitmap(ToWide(jpeg));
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

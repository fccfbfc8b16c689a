// Counts of another process's kernel handles and GDI objects.
#include "support/process_counts.h"

#include "platform/system_function.h"

#include <algorithm>
#include <vector>

namespace orvanel::test {

namespace {

constexpr int kGdiEntries = 0x10000;
constexpr int kGdiEntrySize = 24;
constexpr int kGdiTypeOffset = 14;
constexpr ULONG_PTR kPebGdiTableOffset = 0x94;

} // namespace

long KernelHandlesOf(DWORD processId) {
    const auto query = SystemFunction<LONG WINAPI(ULONG, void*, ULONG, ULONG*)>(
        "ntdll", "NtQuerySystemInformation");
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
    return static_cast<long>(std::count_if(
        entries, entries + count, [&](const Entry& entry) { return entry.ownerPid == processId; }));
}

long GdiObjectsOf(HANDLE process) {
    struct BasicInformation {
        LONG exitStatus;
        void* pebBaseAddress;
        ULONG_PTR affinityMask;
        LONG basePriority;
        ULONG_PTR processId;
        ULONG_PTR parentProcessId;
    };
    const auto query = SystemFunction<LONG WINAPI(HANDLE, ULONG, void*, ULONG, ULONG*)>(
        "ntdll", "NtQueryInformationProcess");
    BasicInformation basic = {};
    if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0) return -1;
    const auto* peb = static_cast<const unsigned char*>(basic.pebBaseAddress);
    const unsigned char* table = nullptr;
    if (!::ReadProcessMemory(process, peb + kPebGdiTableOffset, &table, sizeof table, nullptr) ||
        !table) {
        return -1;
    }
    std::vector<unsigned char> entries(kGdiEntries * kGdiEntrySize);
    if (!::ReadProcessMemory(process, table, entries.data(), entries.size(), nullptr)) return -1;
    long used = 0;
    for (int i = 0; i < kGdiEntries; ++i)
        if (entries[i * kGdiEntrySize + kGdiTypeOffset] != 0) ++used;
    return used;
}

} // namespace orvanel::test

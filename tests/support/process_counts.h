// Counts of another process's kernel handles and GDI objects, read from outside it: under Wine
// GetProcessHandleCount and GetGuiResources answer 0.
#pragma once

#include <windows.h>

namespace orvanel::test {

// The process's entries in the system's handle list (NtQuerySystemInformation, class 16); -1
// when the list cannot be had.
long KernelHandlesOf(DWORD processId);
// The used entries of the process's GDI handle table (the PEB's GdiSharedHandleTable as Wine
// lays it out: 65536 entries of 24 bytes, the type at byte 14), read with ReadProcessMemory;
// -1 when it cannot be read. process needs query and read access.
long GdiObjectsOf(HANDLE process);

} // namespace orvanel::test

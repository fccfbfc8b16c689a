// Ending a program exactly as it begins a given call of a system function: the test runs it as
// its debugger, with a breakpoint on each of a few functions of ntdll, where every registry or
// file change of a Windows program passes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace orvanel::test {

// Starts commandLine with this thread as its debugger, calls beforeItRuns(processId) before it
// runs, and ends it with exit code 77 the moment its calls-th call of any of functions (ntdll's
// exports, e.g. "NtSetValueKey") begins, before the call does anything. Whether it was ended so;
// false when it ended first, with its exit code in exitCode. Throws when it cannot be started
// or debugged, or takes more than 60 seconds.
bool EndBeforeCall(const std::string& commandLine, const std::vector<const char*>& functions,
                   int calls, const std::function<void(DWORD)>& beforeItRuns, DWORD& exitCode);

} // namespace orvanel::test

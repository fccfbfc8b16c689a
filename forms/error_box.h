// Error boxes where someone can answer them, and where no one can, the report an unattended
// run's caller reads instead.
#pragma once

#include <windows.h>

#include <string>

namespace orvanel {

// The event of the program's message table that an error's report is logged as: its text is
// the report's one string.
constexpr DWORD kErrorEventId = 0xC0000001;

// Whether the process's window station is visible (WSF_VISIBLE). Services, SYSTEM startup
// scripts and tasks run whether or not anyone is logged on have a station no one sees.
bool WindowStationVisible();

// On a visible window station, the box: MessageBoxW(owner, text, caption, style). On one that
// no one sees, no box, which would wait forever: the text and a line end go to the standard
// error handle when one is open (through WriteConsoleW to a console, in UTF-8 to a pipe or a
// file), and the text to the Application event log as an error of eventSource (kErrorEventId,
// ReportEventW). A report that cannot be written is dropped: nowhere is left to tell of it.
void ShowErrorBox(HWND owner, const std::string& text, const std::string& caption, UINT style,
                  const std::string& eventSource);

} // namespace orvanel

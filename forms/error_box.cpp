// Error boxes, or on a window station no one sees, reports to standard error and the event log.
#include "forms/error_box.h"

#include "platform/handles.h"
#include "platform/text_code_page.h"

namespace orvanel {

namespace {

void WriteToStandardError(const std::string& text) {
    const HANDLE standardError = ::GetStdHandle(STD_ERROR_HANDLE);
    if (standardError == nullptr || standardError == INVALID_HANDLE_VALUE) return;
    const std::string line = text + "\r\n";
    DWORD written = 0;
    ::WriteFile(standardError, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void WriteToEventLog(const std::string& text, const std::string& eventSource) {
    const DeregisterEventSourceOnExit log(::RegisterEventSourceA(nullptr, eventSource.c_str()));
    if (!log) return;
    const char* strings[] = {text.c_str()};
    ::ReportEventA(log.Get(), EVENTLOG_ERROR_TYPE, 0, kErrorEventId, nullptr, 1, 0, strings,
                   nullptr);
}

} // namespace

bool WindowStationVisible() {
    USEROBJECTFLAGS flags = {};
    DWORD needed = 0;
    // A station whose flags cannot be read is taken as seen: the box stays as designed.
    if (!::GetUserObjectInformationA(::GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags,
                                     &needed))
        return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

void ShowErrorBox(HWND owner, const std::string& text, const std::string& caption, UINT style,
                  const std::string& eventSource) {
    if (WindowStationVisible()) {
        ::MessageBoxW(owner, WideText(text).c_str(), WideText(caption).c_str(), style);
        return;
    }
    WriteToStandardError(text);
    WriteToEventLog(text, eventSource);
}

} // namespace orvanel

// Error boxes, or on a window station no one sees, reports to standard error and the event log.
#include "forms/error_box.h"

#include "platform/handles.h"
#include "platform/text_code_page.h"

namespace orvanel {

namespace {

// The text in UTF-8, as tools that read a pipe or a file expect it.
std::string Utf8Of(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<std::string::size_type>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], size,
                          nullptr, nullptr);
    return utf8;
}

// A console takes the text in UTF-16 whatever its code page; a pipe or a file takes UTF-8.
void WriteToStandardError(const std::wstring& text) {
    const HANDLE standardError = ::GetStdHandle(STD_ERROR_HANDLE);
    if (standardError == nullptr || standardError == INVALID_HANDLE_VALUE) return;
    const std::wstring line = text + L"\r\n";
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetFileType(standardError) == FILE_TYPE_CHAR && ::GetConsoleMode(standardError, &mode)) {
        ::WriteConsoleW(standardError, line.data(), static_cast<DWORD>(line.size()), &written,
                        nullptr);
        return;
    }
    const std::string utf8 = Utf8Of(line);
    ::WriteFile(standardError, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

void WriteToEventLog(const std::wstring& text, const std::string& eventSource) {
    const DeregisterEventSourceOnExit log(
        ::RegisterEventSourceW(nullptr, WideText(eventSource).c_str()));
    if (!log) return;
    const wchar_t* strings[] = {text.c_str()};
    ::ReportEventW(log.Get(), EVENTLOG_ERROR_TYPE, 0, kErrorEventId, nullptr, 1, 0, strings,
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
    const std::wstring wide = WideText(text);
    WriteToStandardError(wide);
    WriteToEventLog(wide, eventSource);
}

} // namespace orvanel

// The custom actions' data and log, through msi.dll.
#include "installer/msi_session.h"

#include "platform/handles.h"
#include "platform/text_code_page.h"

#include <msiquery.h>

#include <new>
#include <string>

namespace orvanel {

namespace {

struct MsiHandleTraits {
    static MSIHANDLE Invalid() noexcept { return 0; }
    static bool IsValid(MSIHANDLE h) noexcept { return h != 0; }
    static void Close(MSIHANDLE h) noexcept { ::MsiCloseHandle(h); }
};
using MsiCloseHandleOnExit = UniqueHandle<MSIHANDLE, MsiHandleTraits>;

} // namespace

std::wstring CustomActionData(MSIHANDLE install) {
    wchar_t none[1] = L"";
    DWORD size = 0;
    ::MsiGetPropertyW(install, L"CustomActionData", none, &size);
    std::wstring data(size + 1, L'\0');
    size = static_cast<DWORD>(data.size());
    if (::MsiGetPropertyW(install, L"CustomActionData", &data[0], &size) != ERROR_SUCCESS)
        return std::wstring();
    data.resize(size);
    return data;
}

void LogToInstaller(MSIHANDLE install, bool isError, const char* text) noexcept {
    const MsiCloseHandleOnExit record(::MsiCreateRecord(1));
    if (!record) return;
    // The text as a field of the template: brackets in it are never read as properties.
    // In UTF-16, so that the log holds the text whatever the ANSI code page is; a text that
    // cannot be had in memory is not logged.
    std::wstring wide;
    try {
        wide = WideText(text);
    } catch (const std::bad_alloc&) {
        return;
    }
    ::MsiRecordSetStringW(record.Get(), 0, L"Orvanel: [1]");
    ::MsiRecordSetStringW(record.Get(), 1, wide.c_str());
    const auto kind =
        isError ? INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR) : INSTALLMESSAGE_INFO;
    ::MsiProcessMessage(install, kind, record.Get());
}

} // namespace orvanel

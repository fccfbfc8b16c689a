// The package's custom action RestoreMachine, run deferred and without impersonation before
// the uninstall removes the files: no exception leaves it into Windows Installer's frames.
#include "installer/custom_action.h"

#include "installer/restore_machine.h"
#include "platform/handles.h"

#include <msiquery.h>

#include <string>

namespace orvanel {

namespace {

struct MsiHandleTraits {
    static MSIHANDLE Invalid() noexcept { return 0; }
    static bool IsValid(MSIHANDLE h) noexcept { return h != 0; }
    static void Close(MSIHANDLE h) noexcept { ::MsiCloseHandle(h); }
};
using MsiCloseHandleOnExit = UniqueHandle<MSIHANDLE, MsiHandleTraits>;

// "Orvanel: <text>" into the installer's log: an error also into its box when it has one.
void LogToInstaller(MSIHANDLE install, bool isError, const char* text) noexcept {
    const MsiCloseHandleOnExit record(::MsiCreateRecord(1));
    if (!record) return;
    // The text as a field of the template: brackets in it are never read as properties.
    ::MsiRecordSetStringA(record.Get(), 0, "Orvanel: [1]");
    ::MsiRecordSetStringA(record.Get(), 1, text);
    const auto kind =
        isError ? INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR) : INSTALLMESSAGE_INFO;
    ::MsiProcessMessage(install, kind, record.Get());
}

// A deferred action's one datum: the value that the package's SetRestoreMachineData gave it.
std::string CustomActionData(MSIHANDLE install) {
    char none[1] = "";
    DWORD size = 0;
    ::MsiGetPropertyA(install, "CustomActionData", none, &size);
    std::string data(size + 1, '\0');
    size = static_cast<DWORD>(data.size());
    if (::MsiGetPropertyA(install, "CustomActionData", &data[0], &size) != ERROR_SUCCESS)
        return std::string();
    data.resize(size);
    return data;
}

} // namespace

UINT RunRestoreMachine(MSIHANDLE install) noexcept {
    try {
        const std::string exePath = CustomActionData(install);
        if (exePath.empty()) {
            LogToInstaller(install, true, "RestoreMachine was given no path of Orvanel.exe");
            return ERROR_INSTALL_FAILURE;
        }
        RestoreMachine(exePath, [install](const std::string& text) {
            LogToInstaller(install, false, text.c_str());
        });
        return ERROR_SUCCESS;
    } catch (const std::exception& error) {
        LogToInstaller(install, true, error.what());
    } catch (...) {
        LogToInstaller(install, true, "RestoreMachine failed");
    }
    return ERROR_INSTALL_FAILURE;
}

} // namespace orvanel

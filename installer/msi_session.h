// What the package's custom actions ask of Windows Installer: their data and the log.
#pragma once

#include <windows.h>

#include <msi.h>

#include <string>

namespace orvanel {

// A deferred action's one datum, the value that the package's property action gave it, in
// UTF-16 as Windows Installer holds it; the empty text when there is none.
std::wstring CustomActionData(MSIHANDLE install);

// "Orvanel: <text>" into the installer's log; an error also into its box when it has one.
void LogToInstaller(MSIHANDLE install, bool isError, const char* text) noexcept;

} // namespace orvanel

// The installed program's path from the install folder the package gives its custom actions.
#pragma once

#include <string>

namespace orvanel {

// Orvanel.exe in folder, as [INSTALLDIR] formats it (with or without its final "\").
inline std::wstring ProgramInFolder(const std::wstring& folder) {
    const bool endsInBackslash = !folder.empty() && folder.back() == L'\\';
    return folder + (endsInBackslash ? L"" : L"\\") + L"Orvanel.exe";
}

} // namespace orvanel

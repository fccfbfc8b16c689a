// The installed program's path from the install folder the package gives its custom actions.
#pragma once

#include "platform/ansi_text.h"

#include <string>

namespace orvanel {

// Orvanel.exe in folder, as [INSTALLDIR] formats it (with or without its final "\"). A
// double-byte character's trail byte is never taken for the final "\".
inline std::string ProgramInFolder(const std::string& folder, LeadByteTest isLeadByte) {
    const auto last = LastCharacterStart(folder, isLeadByte);
    const bool endsInBackslash =
        last != std::string::npos && last + 1 == folder.size() && folder[last] == '\\';
    return folder + (endsInBackslash ? "" : "\\") + "Orvanel.exe";
}

} // namespace orvanel

// Texts the system provides.
#include "platform/system_text.h"

#include "platform/ansi_text.h"

#include <windows.h>

namespace orvanel {

// Wraps two system text queries; the message query copies a buffer the system allocates and frees
// it here.
bool IsAnsiLeadByte(unsigned char byte) {
    return ::IsDBCSLeadByte(byte) != FALSE;
}

std::string SystemMessage(unsigned long code) {
    char* buffer = nullptr;
    // Inserts are ignored because no arguments are passed, so a message containing %1 keeps it as
    // text.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length != 0 && buffer ? std::string(buffer, length) : std::string();
    if (buffer) ::LocalFree(buffer);
    return TrimMessageEnd(std::move(text));
}

} // namespace orvanel

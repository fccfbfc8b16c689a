// Texts the system provides.
#include "platform/system_text.h"

#include "platform/ansi_text.h"
#include "platform/handles.h"
#include "platform/text_code_page.h"

#include <windows.h>

namespace orvanel {

// Wraps two system text queries; the message query copies a buffer the system allocates and frees
// it here.
bool IsAnsiLeadByte(unsigned char byte) {
    return ::IsDBCSLeadByte(byte) != FALSE;
}

std::string SystemMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const LocalFreeOnExit allocated(buffer);
    const std::wstring text = length != 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    return TrimMessageEnd(TextOfWide(text));
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

} // namespace orvanel

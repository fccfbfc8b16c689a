// The executable's own path and the companion files named after it.
#include "platform/module_path.h"

#include "platform/ansi_text.h"
#include "platform/system_text.h"

#include <windows.h>

#include <vector>

namespace orvanel {

namespace {

// The program path given by UseProgramPath; empty in Orvanel.exe itself.
std::wstring& GivenProgramPath() {
    static std::wstring path;
    return path;
}

} // namespace

std::wstring ExecutablePath() {
    if (!GivenProgramPath().empty()) return GivenProgramPath();
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

void UseProgramPath(const std::wstring& programPath) {
    GivenProgramPath() = programPath;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    const auto start = ExtensionStart(path, IsAnsiLeadByte);
    // Without an extension the new one is appended: "C:\a" with ".bmp" gives "C:\a.bmp".
    return (start == std::string::npos ? path : path.substr(0, start)) + extension;
}

std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension) {
    const auto last = path.find_last_of(L".\\:");
    const bool hasExtension = last != std::wstring::npos && path[last] == L'.';
    return (hasExtension ? path.substr(0, last) : path) + extension;
}

std::wstring CompanionFile(const std::wstring& extension) {
    return ReplaceExtension(ExecutablePath(), extension);
}

std::string FullPath(const std::string& path) {
    char* filePart = nullptr;
    // This size counts the final null, the second call's length does not: "C:\a" gives 5, then 4.
    // A length not below needed means the result did not fit.
    const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, &filePart);
    if (needed == 0) return path;
    std::string full(needed, '\0');
    const DWORD length = ::GetFullPathNameA(path.c_str(), needed, &full[0], &filePart);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

} // namespace orvanel

// Files and folders made immutable on the host for a test.
#include "support/immutable_flag.h"

#include "platform/handles.h"
#include "support/processes.h"

#include <windows.h>

#include <stdexcept>

namespace orvanel::test {

namespace {

constexpr DWORD kChangeTimeoutMs = 10000;

std::string ProbeIn(const std::string& folder) { return folder + "\\immutable-probe.tmp"; }

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether path (a file, or a folder in which a file is created) can be written now.
bool CanWrite(const std::string& path) {
    const bool folder = IsFolder(path);
    const CloseHandleOnExit file(
        folder ? ::CreateFileA(ProbeIn(path).c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr)
               : ::CreateFileA(path.c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(file);
}

bool WaitUntilWritable(const std::string& path, bool writable) {
    const DWORD start = ::GetTickCount();
    while (CanWrite(path) != writable) {
        if (::GetTickCount() - start > kChangeTimeoutMs) return false;
        ::Sleep(5);
    }
    return true;
}

bool Chattr(const char* change, const std::string& hostPath) {
    return StartHostProgram(std::string("/usr/bin/chattr ") + change + " \"" + hostPath + "\"");
}

} // namespace

std::string HostPath(const std::string& windowsPath) {
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        ::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name"));
    if (!unixFileName) throw std::runtime_error("not running under Wine");
    std::wstring wide(windowsPath.size() + 1, L'\0');
    if (::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0],
                              static_cast<int>(wide.size())) == 0) {
        throw std::runtime_error("cannot widen " + windowsPath);
    }
    char* unixPath = unixFileName(wide.c_str());
    if (!unixPath) throw std::runtime_error("no host path for " + windowsPath);
    std::string result(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

ImmutableFlag::ImmutableFlag(const std::string& path) : path_(path), hostPath_(HostPath(path)) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Chattr("+i", hostPath_)) throw std::runtime_error("cannot start /usr/bin/chattr");
        if (!WaitUntilWritable(path_, false)) break;
        // A probe created just before the flag took effect could not delete itself: clear the
        // flag, remove it, and set the flag again.
        if (!IsFolder(path_) || ::GetFileAttributesA(ProbeIn(path_).c_str()) == INVALID_FILE_ATTRIBUTES) {
            return;
        }
        Chattr("-i", hostPath_);
        const DWORD start = ::GetTickCount();
        while (!::DeleteFileA(ProbeIn(path_).c_str()) && ::GetTickCount() - start < kChangeTimeoutMs) {
            ::Sleep(5);
        }
    }
    Chattr("-i", hostPath_);
    WaitUntilWritable(path_, true);
    throw std::runtime_error("chattr +i had no effect on " + path_);
}

ImmutableFlag::~ImmutableFlag() {
    Chattr("-i", hostPath_);
    WaitUntilWritable(path_, true);
}

} // namespace orvanel::test

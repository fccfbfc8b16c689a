// Files and folders made immutable on the host for a test.
#include "support/immutable_flag.h"

#include "platform/handles.h"
#include "support/processes.h"

#include <windows.h>

#include <stdexcept>

namespace orvanel::test {

namespace {

constexpr DWORD kHostProgramTimeoutMs = 10000;

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether path (a file, or a folder in which a file is created) can be written now.
bool CanWrite(const std::string& path) {
    const bool folder = IsFolder(path);
    const std::string probe = path + "\\immutable-probe.tmp";
    const CloseHandleOnExit file(
        folder ? ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_FLAG_DELETE_ON_CLOSE, nullptr)
               : ::CreateFileA(path.c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(file);
}

// A name in the temporary folder for a host program's exit status.
std::string NewStatusPath() {
    static LONG counter = 0;
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "orvanel-chattr-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(::InterlockedIncrement(&counter)) + ".status";
}

std::string ReadSmallFile(const std::string& path) {
    const CloseHandleOnExit file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
    char text[16] = {};
    DWORD read = 0;
    if (file) ::ReadFile(file.Get(), text, sizeof text - 1, &read, nullptr);
    return std::string(text, read);
}

// Runs chattr on the host and waits until it has ended. Wine gives no handle to wait on for a
// host program, so the shell moves its exit status into place as the last thing it does.
bool Chattr(const char* change, const std::string& hostPath) {
    const std::string status = NewStatusPath();
    const std::string hostStatus = HostPath(status);
    const std::string script = std::string("/usr/bin/chattr ") + change + " '" + hostPath +
                               "'; echo $? > '" + hostStatus + ".part' && mv '" + hostStatus +
                               ".part' '" + hostStatus + "'";
    if (!StartHostProgram("/bin/sh -c \"" + script + "\"")) {
        throw std::runtime_error("cannot start /bin/sh for chattr");
    }
    const DWORD start = ::GetTickCount();
    while (::GetFileAttributesA(status.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (::GetTickCount() - start > kHostProgramTimeoutMs) {
            throw std::runtime_error(std::string("chattr ") + change + " did not finish on " +
                                     hostPath);
        }
        ::Sleep(5);
    }
    const std::string exitStatus = ReadSmallFile(status);
    ::DeleteFileA(status.c_str());
    return exitStatus.rfind("0", 0) == 0;
}

} // namespace

std::string HostPath(const std::string& windowsPath) {
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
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
    if (!Chattr("+i", hostPath_)) throw std::runtime_error("chattr +i failed on " + hostPath_);
    if (CanWrite(path_)) {
        Chattr("-i", hostPath_);
        throw std::runtime_error("chattr +i had no effect on " + path_);
    }
}

ImmutableFlag::~ImmutableFlag() {
    try {
        Chattr("-i", hostPath_);
    } catch (const std::exception&) {
        // The fixture that clears leftover flags after the suite takes care of it.
    }
}

} // namespace orvanel::test

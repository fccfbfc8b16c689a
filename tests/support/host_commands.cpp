// Host commands under Wine: Wine gives no handle to wait on for a host program, so the shell
// moves its exit status into place as the last thing it does.
#include "support/host_commands.h"

#include "platform/handles.h"
#include "platform/system_function.h"
#include "support/processes.h"

#include <windows.h>

#include <stdexcept>

namespace orvanel::test {

namespace {

// Runs shell commands on the Unix host from a test under Wine and reports whether they succeeded.
// RunHostCommand wraps the command in a script that leaves its exit status in a temporary file,
// polls for that file through its Windows name, then reads and deletes it. HostPath translates
// names so that both sides mean the same file. HostLink builds on both, making its link on
// construction and removing it on destruction.
constexpr DWORD kHostProgramTimeoutMs = 10000;

// A name in the temporary folder for a host program's exit status.
std::string NewStatusPath() {
    // The process id and this counter keep names apart between processes and calls. RunHostCommand
    // takes the file's mere existence as the end of the command, so two calls must not share a
    // name.
    static LONG counter = 0;
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "orvanel-host-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(::InterlockedIncrement(&counter)) + ".status";
}

// Reads at most 15 bytes. A file that cannot be opened gives an empty string, which RunHostCommand
// counts as failure.
std::string ReadSmallFile(const std::string& path) {
    const CloseHandleOnExit file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
    char text[16] = {};
    DWORD read = 0;
    if (file) ::ReadFile(file.Get(), text, sizeof text - 1, &read, nullptr);
    return std::string(text, read);
}

// The path itself must hold no single quote, which would end the quoting early.
std::string Quoted(const std::string& hostPath) {
    return "'" + hostPath + "'";
}

} // namespace

std::string HostPath(const std::string& windowsPath) {
    const auto unixFileName =
        SystemFunction<char * CDECL(const WCHAR*)>("kernel32", "wine_get_unix_file_name");
    if (!unixFileName) throw std::runtime_error("not running under Wine");
    // The extra character holds the terminating null, which the length of -1 makes the conversion
    // include.
    std::wstring wide(windowsPath.size() + 1, L'\0');
    if (::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0],
                              static_cast<int>(wide.size())) == 0) {
        throw std::runtime_error("cannot widen " + windowsPath);
    }
    char* unixPath = unixFileName(wide.c_str());
    if (!unixPath) throw std::runtime_error("no host path for " + windowsPath);
    // Copied first, because the buffer Wine returned is the caller's to free from the process
    // heap.
    std::string result(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

bool RunHostCommand(const std::string& command) {
    const std::string status = NewStatusPath();
    const std::string hostStatus = HostPath(status);
    // The semicolon lets the status be written even when the command fails. Writing to the .part
    // name and renaming keeps the poll below from finding a file that is still empty.
    const std::string script = command + "; echo $? > " + Quoted(hostStatus + ".part") + " && mv " +
                               Quoted(hostStatus + ".part") + " " + Quoted(hostStatus);
    if (!StartHostProgram("/bin/sh -c \"" + script + "\"")) {
        throw std::runtime_error("cannot start /bin/sh for " + command);
    }
    const DWORD start = ::GetTickCount();
    while (::GetFileAttributesA(status.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // The unsigned difference stays right when the tick count wraps round to 0.
        if (::GetTickCount() - start > kHostProgramTimeoutMs) {
            throw std::runtime_error(command + " did not finish");
        }
        ::Sleep(5);
    }
    const std::string exitStatus = ReadSmallFile(status);
    ::DeleteFileA(status.c_str());
    // The shell writes "0" and a newline for success. Other statuses, such as 1 or 127, do not
    // begin with 0.
    return exitStatus.rfind("0", 0) == 0;
}

HostLink::HostLink(const std::string& link, const std::string& target, LinkKind kind)
    : hostLink_(HostPath(link)) {
    const std::string command = std::string("/bin/ln ") +
                                (kind == LinkKind::Symbolic ? "-s " : "") +
                                Quoted(HostPath(target)) + " " + Quoted(hostLink_);
    if (!RunHostCommand(command)) throw std::runtime_error(command + " failed");
}

HostLink::~HostLink() {
    // RunHostCommand can throw on a failed start or a timeout, and no exception may leave a
    // destructor.
    try {
        RunHostCommand("/bin/rm -f " + Quoted(hostLink_));
    } catch (const std::exception&) {
        // The scratch folder's removal takes the link with it.
    }
}

} // namespace orvanel::test

// Files and folders made immutable on the host for a test.
#include "support/immutable_flag.h"

#include "platform/handles.h"

#include <windows.h>

#include <stdexcept>

namespace orvanel::test {

namespace {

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

// Runs chattr on the host and waits until it has ended.
bool Chattr(const char* change, const std::string& hostPath) {
    return RunHostCommand(std::string("/usr/bin/chattr ") + change + " '" + hostPath + "'");
}

} // namespace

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

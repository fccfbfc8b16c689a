// Reading and atomically replacing picture files with the file API.
#include "wallpaper/picture_files.h"

#include "platform/ansi_text.h"
#include "platform/errors.h"
#include "platform/file_texts.h"
#include "platform/handles.h"
#include "platform/system_text.h"

#include <windows.h>

#include <algorithm>

namespace orvanel {

namespace {

[[noreturn]] void ThrowCannotCreate(const std::string& path) {
    const DWORD code = ::GetLastError();
    throw Error("FileCreateError", CannotCreateText(path, code));
}

// The temporary file: removed unless it was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) ::DeleteFileA(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    std::string path_;
};

} // namespace

bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<unsigned char> ReadWholeFileBytes(const std::string& path) {
    CloseHandleOnExit file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart > (1LL << 30)) {
        const DWORD code = ::GetLastError();
        throw Error("FileOpenError", CannotOpenText(path, code));
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size())) {
        const DWORD code = ::GetLastError();
        throw Error("FileOpenError", CannotOpenText(path, code));
    }
    return bytes;
}

void ReplaceFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    char name[MAX_PATH];
    if (::GetTempFileNameA(ParentFolder(path).c_str(), "orv", 0, name) == 0) {
        ThrowCannotCreate(path);
    }
    TemporaryFile temporary(name);
    {
        CloseHandleOnExit file(::CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) ThrowCannotCreate(path);
        DWORD written = 0;
        if (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr) ||
            written != bytes.size() || !::CloseHandle(file.Release())) {
            throw Error("WriteError", WriteErrorText());
        }
    }
    if (!::MoveFileExA(temporary.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ThrowCannotCreate(path);
    }
    temporary.Keep();
}

std::vector<std::string> CreateFolders(const std::string& folder) {
    std::vector<std::string> missing;
    for (std::string at = folder;
         !at.empty() && ::GetFileAttributesA(at.c_str()) == INVALID_FILE_ATTRIBUTES;
         at = ParentFolder(at)) {
        missing.push_back(at);
    }
    std::reverse(missing.begin(), missing.end());
    for (const std::string& at : missing) {
        if (!::CreateDirectoryA(at.c_str(), nullptr)) ThrowCannotCreate(at);
    }
    return missing;
}

std::string ParentFolder(const std::string& path) {
    std::string::size_type end = 0;
    for (std::string::size_type i = 0; i < path.size(); ++i) {
        if (path[i] == '\\') end = i;
        if (IsAnsiLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    }
    // "C:\" stays itself: its folder part is the drive.
    return end <= 2 ? std::string() : path.substr(0, end);
}

} // namespace orvanel

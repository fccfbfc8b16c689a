// Replacing files atomically with the file API.
#include "platform/replacing_file.h"

#include "platform/file_errors.h"

#include <windows.h>

#include <utility>

namespace orvanel {

namespace {

// The folder part of path made absolute, ending with its separator, where a temporary file
// beside it goes; empty on failure.
std::string AbsoluteFolderOf(const std::string& path) {
    char full[MAX_PATH];
    char* name = nullptr;
    const DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, &name);
    if (length == 0) return std::string();
    if (length >= MAX_PATH || name == nullptr) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::string();
    }
    return std::string(full, static_cast<std::size_t>(name - full));
}

} // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
    file_.Reset();
    if (!temporary_.empty()) ::DeleteFileA(temporary_.c_str());
}

void ReplacingFile::Begin(std::uint32_t fileSize) {
    const std::string folder = AbsoluteFolderOf(target_);
    char name[MAX_PATH];
    if (folder.empty() || ::GetTempFileNameA(folder.c_str(), "orv", 0, name) == 0) {
        throw FileCreateError(target_, ::GetLastError());
    }
    temporary_ = name;
    file_.Reset(::CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!file_) throw FileCreateError(target_, ::GetLastError());
    // Taking the whole size at once reports a full disk before the picture is decoded.
    LARGE_INTEGER end;
    end.QuadPart = fileSize;
    if (!::SetFilePointerEx(file_.Get(), end, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(file_.Get())) {
        throw WriteError();
    }
}

void ReplacingFile::WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) {
    OVERLAPPED at{};
    at.Offset = offset;
    DWORD written = 0;
    if (!::WriteFile(file_.Get(), bytes, static_cast<DWORD>(size), &written, &at) ||
        written != size) {
        throw WriteError();
    }
}

void ReplacingFile::Commit() {
    if (!::CloseHandle(file_.Release())) throw WriteError();
    if (!::MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        throw FileCreateError(target_, ::GetLastError());
    }
    temporary_.clear();
}

void ReplaceFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    ReplacingFile file(path);
    file.Begin(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) file.WriteAt(0, bytes.data(), bytes.size());
    file.Commit();
}

} // namespace orvanel

// Reading whole picture files and replacing files atomically with the file API.
#include "wallpaper/picture_files.h"

#include "platform/ansi_text.h"
#include "platform/errors.h"
#include "platform/file_texts.h"
#include "platform/system_text.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace orvanel {

namespace {

// The code is taken first, before building the text can call anything that replaces the thread's
// last error. Callers must therefore come here straight after the failing call.
[[noreturn]] void ThrowCannotOpen(const std::string& path) {
    const DWORD code = ::GetLastError();
    throw Error("FileOpenError", CannotOpenText(path, code));
}

[[noreturn]] void ThrowCannotCreate(const std::string& path) {
    const DWORD code = ::GetLastError();
    throw Error("FileCreateError", CannotCreateText(path, code));
}

[[noreturn]] void ThrowWriteError() {
    throw Error("WriteError", WriteErrorText());
}

[[noreturn]] void ThrowOutOfMemory() {
    throw Error("OutOfMemoryError", "メモリストリームの拡大中にメモリが足りなくなりました");
}

// The folder part of path made absolute, ending with its separator, where a temporary file
// beside it goes; empty on failure.
std::string AbsoluteFolderOf(const std::string& path) {
    char full[MAX_PATH];
    char* name = nullptr;
    const DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, &name);
    // Success gives the length without the terminating null, while a buffer that is too small
    // gives the size needed, so MAX_PATH or more means nothing usable was stored. A null name
    // means the path ends in a separator and names no file. Neither case sets an error code, so
    // one is set for ThrowCannotCreate to read.
    if (length == 0) return std::string();
    if (length >= MAX_PATH || name == nullptr) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::string();
    }
    // For "C:\pics\a.bmp", name points at offset 8, which gives "C:\pics\".
    return std::string(full, static_cast<std::size_t>(name - full));
}

} // namespace

bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileBytes ReadWholeFile(const std::string& path) {
    CloseHandleOnExit file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) ThrowCannotOpen(path);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size)) ThrowCannotOpen(path);
    const auto length = static_cast<unsigned long long>(size.QuadPart);
    // Past this check the length fits std::size_t even in a 32-bit build, so the cast below cannot
    // cut it short.
    if (length > static_cast<unsigned long long>(std::numeric_limits<std::ptrdiff_t>::max())) {
        ThrowOutOfMemory();
    }

    FileBytes bytes;
    bytes.size = static_cast<std::size_t>(length);
    // An empty file asks for zero bytes, which still yields a non-null pointer and so is not taken
    // for a lack of memory.
    bytes.data.reset(new (std::nothrow) unsigned char[bytes.size]);
    if (!bytes.data) ThrowOutOfMemory();
    std::size_t done = 0;
    while (done < bytes.size) {
        // ReadFile counts in a DWORD, so large files go in pieces of at most 1 GiB: 2.5 GiB takes
        // reads of 1, 1 and 0.5.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size - done, 1 << 30));
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data.get() + done, wanted, &read, nullptr)) {
            ThrowCannotOpen(path);
        }
        if (read == 0) break;
        done += read;
    }
    bytes.size = done;
    return bytes;
}

std::vector<unsigned char> ReadWholeFileBytes(const std::string& path) {
    const FileBytes bytes = ReadWholeFile(path);
    return std::vector<unsigned char>(bytes.data.get(), bytes.data.get() + bytes.size);
}

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

// The handle is closed first because it was opened without sharing, and Windows would refuse the
// deletion while it is open.
ReplacingFile::~ReplacingFile() {
    file_.Reset();
    if (!temporary_.empty()) ::DeleteFileA(temporary_.c_str());
}

void ReplacingFile::Begin(std::uint32_t fileSize) {
    const std::string folder = AbsoluteFolderOf(target_);
    char name[MAX_PATH];
    if (folder.empty() || ::GetTempFileNameA(folder.c_str(), "orv", 0, name) == 0) {
        ThrowCannotCreate(target_);
    }
    // GetTempFileNameA has already created the file, so its name is kept before anything else can
    // fail and the destructor can remove it.
    temporary_ = name;
    file_.Reset(::CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!file_) ThrowCannotCreate(target_);
    // Taking the whole size at once reports a full disk before the picture is decoded.
    LARGE_INTEGER end;
    end.QuadPart = fileSize;
    if (!::SetFilePointerEx(file_.Get(), end, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(file_.Get())) {
        ThrowWriteError();
    }
}

void ReplacingFile::WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) {
    // The offset passed here overrides the file pointer, which Begin left at the end, so pieces
    // may arrive in any order.
    OVERLAPPED at{};
    at.Offset = offset;
    DWORD written = 0;
    if (!::WriteFile(file_.Get(), bytes, static_cast<DWORD>(size), &written, &at) ||
        written != size) {
        ThrowWriteError();
    }
}

void ReplacingFile::Commit() {
    // Release gives up ownership so the destructor does not close the handle again. The unshared
    // handle must be closed before the move.
    if (!::CloseHandle(file_.Release())) ThrowWriteError();
    if (!::MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ThrowCannotCreate(target_);
    }
    // Reached only after a successful move; until then the name stays set and the destructor
    // deletes the temporary file.
    temporary_.clear();
}

void ReplaceFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    ReplacingFile file(path);
    file.Begin(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) file.WriteAt(0, bytes.data(), bytes.size());
    file.Commit();
}

std::vector<std::string> CreateFolders(const std::string& folder) {
    std::vector<std::string> missing;
    // Climbs from the innermost folder until one exists or ParentFolder returns empty. With only
    // "C:\a" present, "C:\a\b\c" collects c then b, and the reversal lets b be created before c.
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

// Cuts at the last separator: "C:\a\b" gives "C:\a", while "C:\a", with its separator at index 2,
// gives an empty string. The lead-byte test matters because the second byte of a double-byte
// character can equal "\", as in code page 932.
std::string ParentFolder(const std::string& path) {
    std::string::size_type end = 0;
    ForEachCharacter(path, IsAnsiLeadByte, [&](std::string::size_type i) {
        if (path[i] == '\\') end = i;
    });
    // "C:\" stays itself: its folder part is the drive.
    return end <= 2 ? std::string() : path.substr(0, end);
}

} // namespace orvanel

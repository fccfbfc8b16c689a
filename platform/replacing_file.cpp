// Replacing files atomically: CryptGenRandom names the temporary file, which is renamed over the
// target through its handle where Windows can (Vista and later), by MoveFileEx on Windows 2000
// and XP.
#include "platform/replacing_file.h"

#include "platform/ansi_path.h"
#include "platform/disk_reserve.h"
#include "platform/file_errors.h"
#include "platform/plain_files.h"
#include "platform/random_digits.h"
#include "platform/temporary_names.h"

#include <windows.h>

#include <utility>

namespace orvanel {

namespace {

// New names tried when one is taken, which only chance or a planted file explains; and looks at
// a target that another copy of the program may be replacing.
constexpr int kNameAttempts = 4;

// Where a read or write of the file begins.
OVERLAPPED AtOffset(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// The folder part of path made absolute, ending with its separator, where a temporary file
// beside it goes; empty on failure.
std::wstring AbsoluteFolderOf(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    wchar_t* name = nullptr;
    const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, full, &name);
    if (length == 0) return std::wstring();
    if (length >= MAX_PATH || name == nullptr) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::wstring();
    }
    return std::wstring(full, static_cast<std::size_t>(name - full));
}

// Writes bytes over path through a ReplacingFile under rule.
void Replace(const std::string& path, const unsigned char* bytes, std::size_t size,
             FreeSpaceRule rule) {
    ReplacingFile file(path, rule);
    file.Begin(static_cast<std::uint32_t>(size));
    if (size != 0) file.WriteAt(0, bytes, size);
    file.Commit();
}

} // namespace

ReplacingFile::ReplacingFile(std::wstring target, FreeSpaceRule rule)
    : target_(std::move(target)), rule_(rule) {}

ReplacingFile::ReplacingFile(const std::string& target, FreeSpaceRule rule)
    : ReplacingFile(ToWide(target), rule) {}

ReplacingFile::~ReplacingFile() {
    Discard();
}

void ReplacingFile::Discard() noexcept {
    if (temporary_.empty()) return;
    if (ChangesByHandle() && file_) {
        DeleteByHandle(file_.Get());
        file_.Reset();
    } else {
        file_.Reset();
        ::DeleteFileW(temporary_.c_str());
    }
    temporary_.clear();
}

void ReplacingFile::Begin(std::uint32_t fileSize) {
    const std::wstring folder = AbsoluteFolderOf(target_);
    if (folder.empty()) throw FileCreateError(target_, ::GetLastError());
    CheckFreeSpace(folder, fileSize);
    for (int attempt = 1;; ++attempt) {
        const std::string digits = RandomHexDigits();
        if (digits.empty()) throw FileCreateError(target_, ::GetLastError());
        const std::wstring name = ToWide(ReplacementTemporaryName(digits));
        file_ = OpenWithoutFollowing(folder + name,
                                     GENERIC_READ | GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES,
                                     0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        if (file_) {
            temporary_ = folder + name;
            break;
        }
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
            attempt == kNameAttempts) {
            throw FileCreateError(target_, error);
        }
    }
    if (!IsPlainAt(file_.Get(), temporary_, PlainKind::File)) {
        throw FileCreateError(target_, ::GetLastError());
    }
    // Taking the whole size at once reports a full disk before the picture is decoded.
    fileSize_ = fileSize;
    SetSize(fileSize);
}

void ReplacingFile::SetSize(std::uint64_t size) {
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(file_.Get(), end, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(file_.Get())) {
        throw WriteError();
    }
}

void ReplacingFile::TakeRoom(std::uint64_t bytes) {
    const std::wstring folder = AbsoluteFolderOf(target_);
    if (folder.empty()) throw FileCreateError(target_, ::GetLastError());
    CheckFreeSpace(folder, fileSize_ + bytes);
    SetSize(fileSize_ + bytes);
}

void ReplacingFile::WriteRoom(std::uint64_t offset, const unsigned char* bytes, std::size_t size) {
    WriteFileAt(fileSize_ + offset, bytes, size);
}

void ReplacingFile::ReadRoom(std::uint64_t offset, unsigned char* bytes, std::size_t size) {
    OVERLAPPED place = AtOffset(fileSize_ + offset);
    DWORD read = 0;
    if (!::ReadFile(file_.Get(), bytes, static_cast<DWORD>(size), &read, &place) || read != size) {
        throw WriteError();
    }
}

void ReplacingFile::GiveUpRoom() {
    SetSize(fileSize_);
}

void ReplacingFile::CheckFreeSpace(const std::wstring& folder, std::uint64_t fileSize) const {
    switch (rule_) {
    case FreeSpaceRule::AnyFree: return;
    case FreeSpaceRule::KeepReserve: break;
    }
    ULARGE_INTEGER free{};
    ULARGE_INTEGER volume{};
    if (!::GetDiskFreeSpaceExW(folder.c_str(), &free, &volume, nullptr)) {
        throw FileCreateError(target_, ::GetLastError());
    }
    if (!LeavesDiskReserve(free.QuadPart, volume.QuadPart, fileSize)) throw WriteError();
}

void ReplacingFile::WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) {
    WriteFileAt(offset, bytes, size);
}

void ReplacingFile::WriteFileAt(std::uint64_t offset, const unsigned char* bytes,
                                std::size_t size) {
    OVERLAPPED at = AtOffset(offset);
    DWORD written = 0;
    if (!::WriteFile(file_.Get(), bytes, static_cast<DWORD>(size), &written, &at) ||
        written != size) {
        throw WriteError();
    }
}

void ReplacingFile::CheckTarget() const {
    // Another copy of the program may replace the target while it is looked at: a file that
    // was renamed over in between has no final path any more, so it is looked at again.
    for (int attempt = 1;; ++attempt) {
        const CloseHandleOnExit target = OpenWithoutFollowing(
            target_, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            OPEN_EXISTING);
        if (!target) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_NOT_FOUND) return;
            throw FileCreateError(target_, error);
        }
        if (IsPlainAt(target.Get(), target_, PlainKind::File)) return;
        if (attempt == kNameAttempts) throw FileCreateError(target_, ::GetLastError());
    }
}

bool ReplacingFile::IsReplaceable() const {
    CheckTarget();
    const CloseHandleOnExit target =
        OpenWithoutFollowing(target_, DELETE | GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    return target || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

void ReplacingFile::Commit() {
    CheckTarget();
    if (ChangesByHandle()) {
        if (!RenameByHandle(file_.Get(), target_)) throw FileCreateError(target_, ::GetLastError());
        temporary_.clear();
        if (!::CloseHandle(file_.Release())) throw WriteError();
        return;
    }
    if (!::CloseHandle(file_.Release())) throw WriteError();
    if (!::MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        throw FileCreateError(target_, ::GetLastError());
    }
    temporary_.clear();
}

void ReplaceFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size) {
    Replace(path, bytes, size, FreeSpaceRule::AnyFree);
}

void ReplacePictureAtomically(const std::string& path, const unsigned char* bytes,
                              std::size_t size) {
    Replace(path, bytes, size, FreeSpaceRule::KeepReserve);
}

} // namespace orvanel

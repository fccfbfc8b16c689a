// The settings file's replacement: created new under a random name, checked by handle, moved
// over the settings file with write-through.
#include "settings/settings_replacement.h"

#include "platform/errors.h"
#include "platform/random_digits.h"
#include "platform/stale_temporaries.h"
#include "platform/temporary_names.h"
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"

#include <utility>
#include <vector>

namespace orvanel {

namespace {

constexpr DWORD kCopyPieceSize = 64 * 1024;
// The largest settings file whose encoding is changed in memory; a larger one is refused.
constexpr LONGLONG kLargestContents = 64 * 1024 * 1024;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What the new file takes over from the earlier one. Never read-only: a read-only earlier file is
// refused, as the system refuses writing it (a move would replace it where the system allows it).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The file's information, when it is a plain file: no folder, no reparse point.
bool DescribePlainFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
    return ::GetFileInformationByHandle(file, &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool CopyAll(HANDLE from, HANDLE to) {
    std::vector<BYTE> piece(kCopyPieceSize);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(from, piece.data(), kCopyPieceSize, &read, nullptr)) return false;
        if (read == 0) return true;
        DWORD written = 0;
        if (!::WriteFile(to, piece.data(), read, &written, nullptr) || written != read)
            return false;
    }
}

} // namespace

void ThrowCannotWriteSettings(const std::wstring& path, const void* raisedAt) {
    throw Error(ErrorKind::SettingsFileError, Text(TextId::CannotWriteSettings, {TextOfWide(path)}),
                raisedAt);
}

SettingsReplacement::SettingsReplacement(std::wstring path) : path_(std::move(path)) {
    // Read while nobody writes it, so that the copy is one state of the file.
    const CloseHandleOnExit earlier(::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING,
                                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION earlierInfo{};
    if (earlier ? !DescribePlainFile(earlier.Get(), earlierInfo) ||
                      (earlierInfo.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                : ::GetLastError() != ERROR_FILE_NOT_FOUND) {
        ThrowCannotWriteSettings(path_);
    }

    // What runs that ended while they wrote the file left beside it goes first.
    RemoveStaleCopiesOf(path_);
    const std::string random = RandomHexDigits();
    if (random.empty()) ThrowCannotWriteSettings(path_);
    const std::wstring temporary = CopyTemporaryName(path_, random);
    const DWORD attributes = earlierInfo.dwFileAttributes & kKeptAttributes;
    // Nobody may rename or delete it while it is held, so the hold below opens this same file.
    CloseHandleOnExit copy(::CreateFileW(
        temporary.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
        CREATE_NEW,
        (attributes ? attributes : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!copy) ThrowCannotWriteSettings(path_);
    temporary_ = temporary;
    try {
        BY_HANDLE_FILE_INFORMATION created;
        if (!DescribePlainFile(copy.Get(), created) || created.nNumberOfLinks != 1)
            ThrowCannotWriteSettings(path_);
        volume_ = created.dwVolumeSerialNumber;
        indexHigh_ = created.nFileIndexHigh;
        indexLow_ = created.nFileIndexLow;
        if (earlier && !CopyAll(earlier.Get(), copy.Get())) ThrowCannotWriteSettings(path_);
        held_ = OpenCreatedFile(GENERIC_READ);
        if (!held_ || !::CloseHandle(copy.Release())) ThrowCannotWriteSettings(path_);
    } catch (...) {
        copy.Reset();
        held_.Reset();
        RemoveCreatedFile();
        throw;
    }
}

SettingsReplacement::~SettingsReplacement() {
    held_.Reset();
    if (!temporary_.empty()) RemoveCreatedFile();
}

void SettingsReplacement::Commit() {
    {
        const CloseHandleOnExit written = OpenCreatedFile(GENERIC_WRITE | FILE_READ_ATTRIBUTES);
        if (!written || !::FlushFileBuffers(written.Get())) ThrowCannotWriteSettings(path_);
    }
    // Moved while still held: the hold shares deleting and renaming.
    if (!::MoveFileExW(temporary_.c_str(), path_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ThrowCannotWriteSettings(path_);
    }
    temporary_.clear();
    held_.Reset();
}

std::vector<unsigned char> SettingsReplacement::Contents() const {
    const CloseHandleOnExit file = OpenCreatedFile(GENERIC_READ);
    LARGE_INTEGER size;
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestContents)
        ThrowCannotWriteSettings(path_);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size())) {
        ThrowCannotWriteSettings(path_);
    }
    return bytes;
}

void SettingsReplacement::ReplaceContents(const std::vector<unsigned char>& bytes) const {
    const CloseHandleOnExit file = OpenCreatedFile(GENERIC_WRITE | FILE_READ_ATTRIBUTES);
    DWORD written = 0;
    if (!file ||
        !::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) ||
        written != bytes.size() || !::SetEndOfFile(file.Get())) {
        ThrowCannotWriteSettings(path_);
    }
}

void SettingsReplacement::RemoveCreatedFile() const {
    // Checked and closed again before the delete, which opens the file itself.
    const bool created = static_cast<bool>(OpenCreatedFile(FILE_READ_ATTRIBUTES));
    if (created) ::DeleteFileW(temporary_.c_str());
}

CloseHandleOnExit SettingsReplacement::OpenCreatedFile(DWORD access) const {
    CloseHandleOnExit file(::CreateFileW(temporary_.c_str(), access, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !DescribePlainFile(file.Get(), info) || info.nNumberOfLinks != 1 ||
        info.dwVolumeSerialNumber != volume_ || info.nFileIndexHigh != indexHigh_ ||
        info.nFileIndexLow != indexLow_) {
        return CloseHandleOnExit();
    }
    return file;
}

} // namespace orvanel

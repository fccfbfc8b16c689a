// Deleting files and folders through their checked handles, or by name after the check on
// Windows 2000 and XP.
#include "platform/file_removal.h"

#include "platform/ansi_path.h"
#include "platform/file_errors.h"
#include "platform/plain_files.h"

#include <windows.h>

#include <stdexcept>

namespace orvanel {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Deletion through a handle happens as the handle closes, and a failure then is not reported
// (Wine, or a host that refuses): what is still at path afterwards was not deleted.
bool IsGoneOnceClosed(CloseHandleOnExit& object, const std::wstring& path) {
    object.Reset();
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

// Deletes the object of kind opened from path with DELETE access: through its handle where
// Windows can, by name on Windows 2000 and XP. False, with the error in GetLastError, when it is
// still there.
bool DeleteOpened(CloseHandleOnExit& object, const std::wstring& path, PlainKind kind) {
    if (ChangesByHandle()) return DeleteByHandle(object.Get()) && IsGoneOnceClosed(object, path);
    object.Reset();
    switch (kind) {
    case PlainKind::File: return ::DeleteFileW(path.c_str()) != FALSE;
    case PlainKind::Folder: return ::RemoveDirectoryW(path.c_str()) != FALSE;
    }
    throw std::logic_error("no such kind of object");
}

// How deleting a plain file or folder ended: found false when nothing was there, else the error
// that kept it, ERROR_SUCCESS once it is deleted.
struct Deletion {
    bool found = true;
    DWORD error = ERROR_SUCCESS;
};

// Deletes the object of kind at path, opened without following a link and sharing everything,
// once it is found to be a plain object of that kind at path itself.
Deletion DeletePlainAt(const std::wstring& path, PlainKind kind) {
    CloseHandleOnExit object =
        OpenWithoutFollowing(path, DELETE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING);
    if (!object) {
        const DWORD error = ::GetLastError();
        return Deletion{!IsMissing(error), error};
    }
    if (!IsPlainAt(object.Get(), path, kind) || !DeleteOpened(object, path, kind)) {
        return Deletion{true, ::GetLastError()};
    }
    return Deletion{};
}

} // namespace

bool DeletePlainFile(const std::wstring& path) {
    const Deletion deletion = DeletePlainAt(path, PlainKind::File);
    if (!deletion.found) return false;
    if (deletion.error != ERROR_SUCCESS) throw FileDeleteError(path, deletion.error);
    return true;
}

bool DeletePlainFile(const std::string& path) {
    return DeletePlainFile(ToWide(path));
}

bool DeleteUnheldPlainFile(const std::wstring& path) {
    CloseHandleOnExit file =
        OpenWithoutFollowing(path, DELETE | FILE_READ_ATTRIBUTES, 0, OPEN_EXISTING);
    if (!file) {
        const DWORD error = ::GetLastError();
        if (IsMissing(error) || error == ERROR_SHARING_VIOLATION) return false;
        throw FileDeleteError(ToAnsiLossy(path), error);
    }
    if (!IsPlainAt(file.Get(), path, PlainKind::File)) return false;
    if (!DeleteOpened(file, path, PlainKind::File))
        throw FileDeleteError(ToAnsiLossy(path), ::GetLastError());
    return true;
}

void CheckPlainFileDeletable(const std::wstring& path) {
    const CloseHandleOnExit file = OpenWithoutFollowing(
        path, DELETE | GENERIC_WRITE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING);
    if (!file) {
        const DWORD error = ::GetLastError();
        if (IsMissing(error)) return;
        throw FileDeleteError(path, error);
    }
    if (!IsPlainAt(file.Get(), path, PlainKind::File))
        throw FileDeleteError(path, ::GetLastError());
}

void CheckPlainFileDeletable(const std::string& path) {
    CheckPlainFileDeletable(ToWide(path));
}

bool RemoveEmptyFolder(const std::string& folder) {
    const Deletion deletion = DeletePlainAt(ToWide(folder), PlainKind::Folder);
    if (!deletion.found || deletion.error == ERROR_DIR_NOT_EMPTY) return false;
    if (deletion.error != ERROR_SUCCESS) throw FolderRemoveError(folder, deletion.error);
    return true;
}

} // namespace orvanel

// Deleting files and folders through their checked handles, or by name after the check on
// Windows 2000 and XP.
#include "platform/file_removal.h"

#include "platform/ansi_path.h"
#include "platform/file_errors.h"
#include "platform/plain_files.h"

#include <windows.h>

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

bool IsGoneOnceClosed(CloseHandleOnExit& object, const std::string& path) {
    return IsGoneOnceClosed(object, ToWide(path));
}

// Deletes the plain file opened as file from path with DELETE access; an error names it as
// shown.
void DeleteOpened(CloseHandleOnExit& file, const std::wstring& path, const std::string& shown) {
    if (ChangesByHandle()) {
        if (!DeleteByHandle(file.Get()) || !IsGoneOnceClosed(file, path)) {
            throw FileDeleteError(shown, ::GetLastError());
        }
        return;
    }
    file.Reset();
    if (!::DeleteFileW(path.c_str())) throw FileDeleteError(shown, ::GetLastError());
}

} // namespace

bool DeletePlainFile(const std::wstring& path) {
    CloseHandleOnExit file =
        OpenWithoutFollowing(path, DELETE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING);
    if (!file) {
        const DWORD error = ::GetLastError();
        if (IsMissing(error)) return false;
        throw FileDeleteError(path, error);
    }
    if (!IsPlainAt(file.Get(), path, PlainKind::File)) {
        throw FileDeleteError(path, ::GetLastError());
    }
    DeleteOpened(file, path, ToAnsiLossy(path));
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
    DeleteOpened(file, path, ToAnsiLossy(path));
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
    CloseHandleOnExit handle =
        OpenWithoutFollowing(folder, DELETE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING);
    if (!handle) {
        const DWORD error = ::GetLastError();
        if (IsMissing(error)) return false;
        throw FolderRemoveError(folder, error);
    }
    if (!IsPlainAt(handle.Get(), folder, PlainKind::Folder)) {
        throw FolderRemoveError(folder, ::GetLastError());
    }
    bool removed = false;
    if (ChangesByHandle()) {
        removed = DeleteByHandle(handle.Get()) && IsGoneOnceClosed(handle, folder);
    } else {
        handle.Reset();
        removed = ::RemoveDirectoryA(folder.c_str()) != FALSE;
    }
    if (removed) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_DIR_NOT_EMPTY) return false;
    throw FolderRemoveError(folder, error);
}

} // namespace orvanel

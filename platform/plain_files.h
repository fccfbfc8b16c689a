// Files and folders opened without following a link at their own name, checked through their
// handles to be plain ones at the intended path, and renamed or deleted through those handles.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <string>

namespace orvanel {

// Opens path with FILE_FLAG_OPEN_REPARSE_POINT (a link at the name is opened itself, not
// followed) and FILE_FLAG_BACKUP_SEMANTICS (a folder opens too), plus flags. Empty on failure,
// with the system's error code.
CloseHandleOnExit OpenWithoutFollowing(const std::wstring& path, DWORD access, DWORD share,
                                       DWORD disposition, DWORD flags = 0);
CloseHandleOnExit OpenWithoutFollowing(const std::string& path, DWORD access, DWORD share,
                                       DWORD disposition, DWORD flags = 0);

enum class PlainKind { File, Folder };

// Whether the object opened from path is a plain file (a file on a disk with one name, no
// reparse point) or a plain folder (no reparse point) in a plain folder, found at path itself:
// where the system tells final paths, the object's and its folder's final paths are their folder's
// final path followed by their own names, so no link at either name was followed (Wine follows
// every link and shows no reparse point, but its final paths name the link's target). When not,
// the last error is ERROR_CANT_RESOLVE_FILENAME.
[[nodiscard]] bool IsPlainAt(HANDLE object, const std::wstring& path, PlainKind kind);
[[nodiscard]] bool IsPlainAt(HANDLE object, const std::string& path, PlainKind kind);

// Whether the system renames and deletes open files through their handles
// (SetFileInformationByHandle: Windows Vista and later).
bool ChangesByHandle();
// Renames the file opened with DELETE access to target, replacing a file there. Only where
// ChangesByHandle(); false with the system's error code on failure.
bool RenameByHandle(HANDLE file, const std::wstring& target);
// Deletes the file or empty folder opened with DELETE access once its handles are closed. Only
// where ChangesByHandle(); false with the system's error code on failure (ERROR_DIR_NOT_EMPTY for
// a folder that is not empty).
bool DeleteByHandle(HANDLE object);

} // namespace orvanel

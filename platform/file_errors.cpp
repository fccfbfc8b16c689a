// The file errors' kinds and texts.
#include "platform/file_errors.h"

#include "platform/ansi_path.h"
#include "platform/file_texts.h"

namespace orvanel {

Error FileOpenError(const std::string& path, unsigned long code, const void* raisedAt) {
    return FileOpenError(ToWide(path), code, raisedAt);
}

Error FileOpenError(const std::wstring& path, unsigned long code, const void* raisedAt) {
    return Error(ErrorKind::FileOpenError, CannotOpenText(path, code), raisedAt);
}

Error FileCreateError(const std::string& path, unsigned long code, const void* raisedAt) {
    return FileCreateError(ToWide(path), code, raisedAt);
}

Error FileCreateError(const std::wstring& path, unsigned long code, const void* raisedAt) {
    return Error(ErrorKind::FileCreateError, CannotCreateText(path, code), raisedAt);
}

Error FileDeleteError(const std::string& path, unsigned long code, const void* raisedAt) {
    return FileDeleteError(ToWide(path), code, raisedAt);
}

Error FileDeleteError(const std::wstring& path, unsigned long code, const void* raisedAt) {
    return Error(ErrorKind::FileDeleteError, CannotDeleteText(path, code), raisedAt);
}

Error FolderRemoveError(const std::string& folder, unsigned long code, const void* raisedAt) {
    return Error(ErrorKind::FolderRemoveError, CannotRemoveFolderText(folder, code), raisedAt);
}

Error UnsafeFolderError(const std::string& folder, bool notPlain, const void* raisedAt) {
    return Error(ErrorKind::UnsafeFolderError,
                 notPlain ? FolderNotPlainText(folder) : FolderOthersCanChangeText(folder),
                 raisedAt);
}

Error WriteError(const void* raisedAt) {
    return Error(ErrorKind::WriteError, WriteErrorText(), raisedAt);
}

Error OutOfMemoryError(const void* raisedAt) {
    return Error(ErrorKind::OutOfMemoryError, OutOfMemoryText(), raisedAt);
}

} // namespace orvanel

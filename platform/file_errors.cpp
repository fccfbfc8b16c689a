// The file errors' kinds and texts.
#include "platform/file_errors.h"

#include "platform/file_texts.h"

namespace orvanel {

// Pairs a kind with its finished text and returns the Error by value, leaving the throw to the
// caller; the code ends up in the text alone and cannot be read back as a number.
Error FileOpenError(const std::string& path, unsigned long code) {
    return Error(ErrorKind::FileOpenError, CannotOpenText(path, code));
}

Error FileCreateError(const std::string& path, unsigned long code) {
    return Error(ErrorKind::FileCreateError, CannotCreateText(path, code));
}

Error FileDeleteError(const std::string& path, unsigned long code) {
    return Error(ErrorKind::FileDeleteError, CannotDeleteText(path, code));
}

Error FolderRemoveError(const std::string& folder, unsigned long code) {
    return Error(ErrorKind::FolderRemoveError, CannotRemoveFolderText(folder, code));
}

// CheckOwnFolder passes true when IsPlainAt fails and false when the owner or the DACL does.
Error UnsafeFolderError(const std::string& folder, bool notPlain) {
    return Error(ErrorKind::UnsafeFolderError,
                 notPlain ? FolderNotPlainText(folder) : FolderOthersCanChangeText(folder));
}

Error WriteError() {
    return Error(ErrorKind::WriteError, WriteErrorText());
}

Error OutOfMemoryError() {
    return Error(ErrorKind::OutOfMemoryError, OutOfMemoryText());
}

} // namespace orvanel

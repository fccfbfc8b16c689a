// The file errors' kinds and texts.
#include "platform/file_errors.h"

#include "platform/file_texts.h"

namespace orvanel {

Error FileOpenError(const std::string& path, unsigned long code) {
    return Error("FileOpenError", CannotOpenText(path, code));
}

Error FileCreateError(const std::string& path, unsigned long code) {
    return Error("FileCreateError", CannotCreateText(path, code));
}

Error FileDeleteError(const std::string& path, unsigned long code) {
    return Error("FileDeleteError", CannotDeleteText(path, code));
}

Error FolderRemoveError(const std::string& folder, unsigned long code) {
    return Error("FolderRemoveError", CannotRemoveFolderText(folder, code));
}

Error UnsafeFolderError(const std::string& folder, bool notPlain) {
    return Error("UnsafeFolderError",
                 notPlain ? FolderNotPlainText(folder) : FolderOthersCanChangeText(folder));
}

Error WriteError() {
    return Error("WriteError", WriteErrorText());
}

Error OutOfMemoryError() {
    return Error("OutOfMemoryError", OutOfMemoryText());
}

} // namespace orvanel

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

Error WriteError() {
    return Error("WriteError", WriteErrorText());
}

Error OutOfMemoryError() {
    return Error("OutOfMemoryError", "メモリストリームの拡大中にメモリが足りなくなりました");
}

} // namespace orvanel

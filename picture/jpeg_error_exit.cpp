// libjpeg's error exit as the program uses it.
#include "picture/jpeg_error_exit.h"

#include <new>

#include <jerror.h>

namespace orvanel {

namespace {

// libjpeg's error exit must not return: it jumps back into RunGuarded.
[[noreturn]] void JumpOnError(j_common_ptr info) {
    std::longjmp(static_cast<JpegErrorExit*>(info->client_data)->jump, 1);
}
// Counts the warnings (level -1), as libjpeg's own message routine does, and shows nothing.
void DropMessage(j_common_ptr info, int level) {
    if (level < 0) ++info->err->num_warnings;
}
void DropOutput(j_common_ptr) {}

} // namespace

jpeg_error_mgr* InstallErrorExit(JpegErrorExit& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.emit_message = DropMessage;
    errors.manager.output_message = DropOutput;
    return &errors.manager;
}

void ThrowJpegFailure(const jpeg_error_mgr& manager) {
    if (manager.msg_code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
    throw ConversionError(ConversionFailure::JpegError, manager.msg_code);
}

} // namespace orvanel

// libjpeg's error exit as the program uses it: warnings and trace messages are dropped, and an
// error jumps back to the one guarded call, which throws it as a ConversionError, or as
// std::bad_alloc when libjpeg ran out of memory.
#pragma once

#include "picture/conversion_error.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace orvanel {

// Where libjpeg's error exit returns to, and the manager that keeps its message code. A libjpeg
// object's client_data points at it.
struct JpegErrorExit {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

// Sets up errors.manager to jump on errors and drop every message, counting the warnings; returns
// it for the object's err field. The object's client_data must point at errors.
jpeg_error_mgr* InstallErrorExit(JpegErrorExit& errors);

// The one place libjpeg's error exit returns to. Between this frame and the jump there are only
// libjpeg's C frames and plain C callbacks, none of which owns anything with a destructor.
template <typename Context>
bool RunGuarded(JpegErrorExit& errors, void (*step)(Context&), Context& context) {
    if (setjmp(errors.jump) != 0) return false;
    step(context);
    return true;
}

// Throws the failure whose message code manager keeps: libjpeg's out-of-memory error as
// std::bad_alloc, like any other memory the program cannot have; every other one as a
// ConversionError of kind JpegError with its message code.
[[noreturn]] void ThrowJpegFailure(const jpeg_error_mgr& manager);

// Runs step, throwing libjpeg's failure as ThrowJpegFailure does.
template <typename Context>
void RunJpegStep(JpegErrorExit& errors, void (*step)(Context&), Context& context) {
    if (!RunGuarded(errors, step, context)) ThrowJpegFailure(errors.manager);
}

} // namespace orvanel

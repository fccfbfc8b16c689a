// Two jobs on two threads, with the second's failure carried back to the caller.
#include "logon_screen/side_by_side.h"

#include "platform/handles.h"

#include <windows.h>

#include <exception>

namespace orvanel {

namespace {

struct SideJob {
    const std::function<void()>& job;
    std::exception_ptr failure;
};

// Nothing the job raises leaves the thread: it is kept for the caller.
DWORD WINAPI RunSideJob(void* data) {
    SideJob& side = *static_cast<SideJob*>(data);
    try {
        side.job();
    } catch (...) {
        side.failure = std::current_exception();
    }
    return 0;
}

} // namespace

void RunSideBySide(const std::function<void()>& first, const std::function<void()>& second) {
    SideJob side{second, nullptr};
    const CloseHandleOnExit thread(::CreateThread(nullptr, 0, RunSideJob, &side, 0, nullptr));
    if (!thread) {
        first();
        second();
        return;
    }
    std::exception_ptr failure;
    try {
        first();
    } catch (...) {
        failure = std::current_exception();
    }
    ::WaitForSingleObject(thread.Get(), INFINITE);
    if (failure) std::rethrow_exception(failure);
    if (side.failure) std::rethrow_exception(side.failure);
}

} // namespace orvanel

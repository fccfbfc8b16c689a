// The logon state's machine-wide lock: a protected named mutex, waited for with a limit.
#include "platform/machine_lock.h"
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"

#include "platform/errors.h"

#include <sddl.h>

#include <string>

namespace orvanel {

namespace {

constexpr char kLogonStateLock[] = "Global\\Orvanel.LogonState";
constexpr DWORD kLogonStateWait = 30000;

// Protected DACL (P): full control (GA) to SYSTEM (SY) and Administrators (BA), no one else.
constexpr char kLockDescriptor[] = "D:P(A;;GA;;;SY)(A;;GA;;;BA)";

Error WaitFailure(DWORD waitMilliseconds) {
    return Error(ErrorKind::LockError,
                 Text(TextId::LockBusy, {std::to_string(waitMilliseconds / 1000)}));
}

} // namespace

MachineLock::MachineLock(const char* name, DWORD waitMilliseconds) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(kLockDescriptor, SDDL_REVISION_1,
                                                                &descriptor, nullptr)) {
        throw Error(ErrorKind::LockError, Text(TextId::LockNotCreated));
    }
    const LocalFreeOnExit ownedDescriptor(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    CloseHandleOnExit mutex(::CreateMutexA(&attributes, FALSE, name));
    if (!mutex) {
        throw Error(ErrorKind::LockError, Text(TextId::LockNotOpened, {TextOfAnsi(name)}));
    }
    switch (::WaitForSingleObject(mutex.Get(), waitMilliseconds)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: break;
    default: throw WaitFailure(waitMilliseconds);
    }
    held_.Reset(mutex.Release());
}

MachineLock LockLogonState() {
    return MachineLock(kLogonStateLock, kLogonStateWait);
}

} // namespace orvanel

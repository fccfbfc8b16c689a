// The logon state's machine-wide lock: a protected named mutex, waited for with a limit.
#include "platform/machine_lock.h"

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
    return Error(ErrorKind::LockError, "ほかの Orvanel がログオン画面を変更しているため、" +
                                           std::to_string(waitMilliseconds / 1000) +
                                           " 秒待っても変更を始められません");
}

} // namespace

MachineLock::MachineLock(const char* name, DWORD waitMilliseconds) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(kLockDescriptor, SDDL_REVISION_1,
                                                                &descriptor, nullptr)) {
        throw Error(ErrorKind::LockError, "ログオン画面を変更するためのロックを作成できません");
    }
    const LocalFreeOnExit ownedDescriptor(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    CloseHandleOnExit mutex(::CreateMutexA(&attributes, FALSE, name));
    if (!mutex) {
        throw Error(ErrorKind::LockError, std::string("ログオン画面を変更するためのロック \"") +
                                              name + "\" を開けません");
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

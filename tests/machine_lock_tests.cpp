// The machine-wide lock: its name and DACL, waiting for another holder, giving up after the wait
// with the program's error, and a lock whose holder died without letting go.
#include "platform/errors.h"
#include "platform/machine_lock.h"
#include "platform/system_function.h"
#include "support/import_hook.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <string>
#include <thread>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// A name of this test process's own, so that no other run ever waits for it.
std::string TestLockName() {
    return "Global\\OrvanelTest.Lock." + std::to_string(::GetCurrentProcessId()) + "." +
           testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Holds the named mutex on a thread of its own until Release (or the object goes).
class OtherHolder {
public:
    explicit OtherHolder(const std::string& name)
        : held_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          release_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), thread_([this, name] {
              const HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name.c_str());
              ::WaitForSingleObject(mutex, INFINITE);
              ::SetEvent(held_);
              ::WaitForSingleObject(release_, INFINITE);
              ::ReleaseMutex(mutex);
              ::CloseHandle(mutex);
          }) {
        ::WaitForSingleObject(held_, INFINITE);
    }
    ~OtherHolder() {
        Release();
        thread_.join();
        ::CloseHandle(held_);
        ::CloseHandle(release_);
    }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

    void Release() { ::SetEvent(release_); }

private:
    HANDLE held_;
    HANDLE release_;
    std::thread thread_;
};

std::string seenName;
std::string seenDescriptor;

HANDLE WINAPI RecordingCreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL owned, const char* name) {
    seenName = name ? name : "";
    seenDescriptor.clear();
    char* text = nullptr;
    if (attributes && attributes->lpSecurityDescriptor &&
        ::ConvertSecurityDescriptorToStringSecurityDescriptorA(
            attributes->lpSecurityDescriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
            nullptr)) {
        seenDescriptor = text;
        ::LocalFree(text);
    }
    // The system's own function: the hook replaces this executable's import of it.
    const auto original = SystemFunction<HANDLE WINAPI(SECURITY_ATTRIBUTES*, BOOL, const char*)>(
        "kernel32.dll", "CreateMutexA");
    return original(attributes, owned, name);
}

} // namespace

TEST(MachineLock, IsAMutexInTheGlobalNamespaceThatOnlySystemAndAdministratorsOpen) {
    {
        const ImportHook hook("kernel32.dll", "CreateMutexA",
                              reinterpret_cast<void*>(&RecordingCreateMutexA));
        const MachineLock locked = LockLogonState();
    }
    EXPECT_EQ(seenName, "Global\\Orvanel.LogonState");
    EXPECT_EQ(seenDescriptor, "D:P(A;;GA;;;SY)(A;;GA;;;BA)");
}

TEST(MachineLock, WaitsWhileAnotherHoldsItAndIsHadOnceItIsLetGo) {
    const std::string name = TestLockName();
    OtherHolder other(name);
    std::thread releaser([&] {
        ::Sleep(500);
        other.Release();
    });
    const DWORD start = ::GetTickCount();
    {
        const MachineLock locked(name.c_str(), 10000);
        EXPECT_GE(::GetTickCount() - start, 400u) << "it waited for the other holder";
    }
    releaser.join();
}

TEST(MachineLock, GivesUpAfterItsWaitWithTheProgramsError) {
    const std::string name = TestLockName();
    const OtherHolder other(name);
    const DWORD start = ::GetTickCount();
    try {
        const MachineLock locked(name.c_str(), 2000);
        ADD_FAILURE() << "had a lock another holds";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::LockError);
        EXPECT_STREQ(error.what(), "ほかの Orvanel がログオン画面を変更しているため、2 秒待っても"
                                   "変更を始められません");
    }
    const DWORD waited = ::GetTickCount() - start;
    EXPECT_GE(waited, 1900u);
    EXPECT_LT(waited, 10000u);
}

TEST(MachineLock, IsLetGoWhenItsOwnerGoesAndTheSameThreadMayTakeItAgain) {
    const std::string name = TestLockName();
    {
        const MachineLock outer(name.c_str(), 0);
        const MachineLock inner(name.c_str(), 0);
    }
    bool had = false;
    std::thread([&] {
        try {
            const MachineLock locked(name.c_str(), 0);
            had = true;
        } catch (const Error&) {
        }
    }).join();
    EXPECT_TRUE(had) << "both holds were let go";
}

// A run killed while it held the lock leaves it abandoned: the next run has it at once.
TEST(MachineLock, ALockWhoseHolderEndedWithoutLettingGoIsHadAtOnce) {
    const std::string name = TestLockName();
    HANDLE left = nullptr;
    std::thread([&] {
        left = ::CreateMutexA(nullptr, FALSE, name.c_str());
        ::WaitForSingleObject(left, INFINITE);
    }).join();
    const DWORD start = ::GetTickCount();
    {
        const MachineLock locked(name.c_str(), 5000);
        EXPECT_LT(::GetTickCount() - start, 2000u);
    }
    ::CloseHandle(left);
}

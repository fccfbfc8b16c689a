// Removal makes Orvanel's own folder or checks it in one step: a folder someone else made right
// after a look for it is never trusted by its name.
#include "logon_screen/logon_screen_removal.h"
#include "logon_screen_fixture.h"
#include "platform/errors.h"
#include "support/import_hook.h"
#include "support/reported_security.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Where the own folder is asked for by its attributes, it is not there yet.
DWORD WINAPI OwnFolderNotThereYet(LPCSTR path) {
    if (::lstrcmpiA(path, OwnFolder().c_str()) == 0) return INVALID_FILE_ATTRIBUTES;
    static const auto attributes =
        reinterpret_cast<decltype(::GetFileAttributesA)*>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetFileAttributesA")));
    return attributes(path);
}

using LogonScreenOwnFolder = LogonScreen;

TEST_F(LogonScreenOwnFolder, AFolderMadeByOthersAfterALookForItIsRefusedByTheRemoval) {
    if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "no record on this Windows";
    const std::string photo = folder.File("photo.jpg");
    std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    Run(photo);
    const MachineState applied = CurrentState();
    std::string text;
    {
        const ImportHook attributes("kernel32.dll", "GetFileAttributesA",
                                    reinterpret_cast<void*>(&OwnFolderNotThereYet));
        // Someone else made the folder: BUILTIN\Users own it and may change it.
        reportedSecurity = "O:BUD:P(A;OICI;FA;;;BU)";
        const ImportHook security("advapi32.dll", "GetSecurityInfo",
                                  reinterpret_cast<void*>(&ReportingGetSecurityInfo));
        try {
            RemoveLogonScreenPicture();
        } catch (const Error& error) {
            text = error.what();
        }
    }
    EXPECT_EQ(text, "フォルダー \"" + OwnFolder() +
                        "\" は Administrators と SYSTEM 以外も変更できるため使用できません");
    EXPECT_TRUE(CurrentState() == applied) << "nothing was given back through that folder";
    EXPECT_TRUE(Exists(OwnPicture()));
}

} // namespace

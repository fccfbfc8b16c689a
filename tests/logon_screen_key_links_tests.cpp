// Registry links planted in Orvanel's record, or as the record, and a record key others may
// change: removal (/N and the uninstall) and apply refuse them, and the key a link leads to stays.
#include "installer/restore_machine.h"
#include "logon_screen_fixture.h"
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "platform/system_function.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <filesystem>
#include <string>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Each test plants a link or loosens a record key's security, starts a removal or an apply, and
// checks the error's text and that the keys concerned are unchanged. Scope does the cleaning: a
// link is local to its test and goes first, then the fixture's victim key, and last the base class
// deletes the record. The expected texts are built here from the key's path, so a change to the
// program's wording has to be made here as well.
constexpr char kLogonScreenRecord[] = "SOFTWARE\\Orvanel\\LogonScreen";
constexpr char kVictimKey[] = "SOFTWARE\\OrvanelVictim";

std::wstring Widened(const std::string& ascii) {
    // Widens byte by byte, which is right only for ASCII; the key paths used here are.
    return std::wstring(ascii.begin(), ascii.end());
}

// Another program's key, with a value and a subkey of its own.
struct VictimKey {
    VictimKey() {
        SetValue(kVictimKey, "Setting", Text("keep"));
        SetValue(std::string(kVictimKey) + "\\Sub", "Number", Dword(7));
    }
    ~VictimKey() { DeleteTree(kVictimKey); }
    void ExpectUntouched() const {
        // The whole set of values is compared, so an added value fails as surely as a changed or
        // deleted one.
        EXPECT_EQ(ValuesOf(kVictimKey), (Values{{"Setting", Text("keep")}}));
        EXPECT_EQ(ValuesOf(std::string(kVictimKey) + "\\Sub"), (Values{{"Number", Dword(7)}}));
    }
};

// A registry link at path (under HKEY_LOCAL_MACHINE, 64-bit view) to target, deleted itself,
// not what it leads to, with the object.
class RegistryLink {
public:
    RegistryLink(const std::string& path, const std::string& target) : path_(path) {
        HKEY key = nullptr;
        // The option makes the new key itself a link, and writing its target needs KEY_CREATE_LINK
        // beside the usual rights.
        if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, Widened(path).c_str(), 0, nullptr,
                              REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_64KEY, nullptr, &key,
                              nullptr) != ERROR_SUCCESS) {
            // Fatal assertions can't be used in a constructor, so the failure is recorded and the
            // test goes on without the link.
            ADD_FAILURE() << "cannot make the link " << path;
            return;
        }
        // A link's target is a native path from \Registry\Machine, not one under
        // HKEY_LOCAL_MACHINE. Its data must not include a terminating null, hence the size without
        // one: for the victim key 18 + 22 characters, 80 bytes.
        const std::wstring to = L"\\Registry\\Machine\\" + Widened(target);
        EXPECT_EQ(::RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK,
                                   reinterpret_cast<const BYTE*>(to.data()),
                                   static_cast<DWORD>(to.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
    ~RegistryLink() {
        static const auto deleteKey =
            SystemFunction<LONG NTAPI(HANDLE)>("ntdll.dll", "NtDeleteKey");
        HKEY key = nullptr;
        // REG_OPTION_OPEN_LINK opens the link itself. Without it the open would follow the link,
        // and the deletion below would hit the victim key.
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), REG_OPTION_OPEN_LINK,
                            DELETE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
            // Deletes by handle, so no path is resolved again that could lead through the link.
            deleteKey(key);
            ::RegCloseKey(key);
        }
    }
    RegistryLink(const RegistryLink&) = delete;
    RegistryLink& operator=(const RegistryLink&) = delete;

private:
    std::string path_;
};

std::string LinkText(const std::string& key) {
    // Names the key where the link lies, not the one it leads to.
    return "キー \"HKEY_LOCAL_MACHINE\\" + key + "\" はリンクであるため使用できません";
}

// The uninstall's custom action, in this process; its error's text, "" when it succeeded.
std::string Uninstall(const ScratchFolder& folder) {
    try {
        // Runs in the suite's process, so a refusal arrives as an exception and not as a box and
        // an exit code. Only Error is turned into text; anything else escapes and fails the test.
        RestoreMachine(ToWide(folder.File("Orvanel.exe")));
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

class LogonScreenKeyLinks : public LogonScreen {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (kind == LogonScreenKind::ClassicOnly) GTEST_SKIP() << "no record on this Windows";
        std::filesystem::copy_file(TestImage("testorig.jpg"), photo);
    }
    std::string photo = folder.File("photo.jpg");
    // Made after the base class has cleaned and deleted before it cleans again; Clean doesn't know
    // this key.
    VictimKey victim;
};

TEST_F(LogonScreenKeyLinks, ALinkInsideTheRecordIsRefusedByTheRemovalAndItsTargetStays) {
    const std::string entry = std::string(kLogonScreenRecord) + "\\Value9";
    for (const bool uninstall : {false, true}) {
        SCOPED_TRACE(uninstall ? "uninstall" : "/N");
        // Each round needs a fresh, complete record. The link of the round before is already gone
        // by then, or this apply would meet it.
        Run(photo);
        // Planted after the apply, so the removal is the first to come upon it.
        const RegistryLink link(entry, kVictimKey);
        std::string text;
        if (uninstall) {
            text = Uninstall(folder);
        } else {
            const auto [boxText, exitCode] = RunFailing("/N");
            EXPECT_EQ(exitCode, 1u);
            text = boxText;
        }
        EXPECT_NE(text.find(LinkText(entry)), std::string::npos) << text;
        victim.ExpectUntouched();
    }
}

TEST_F(LogonScreenKeyLinks, TheRecordAsALinkIsRefusedByTheRemovalAndTheApplyAndItsTargetStays) {
    SetValue("SOFTWARE\\Orvanel", "", Text(""));
    // Writing the default value and deleting it again leaves SOFTWARE\Orvanel as a key without
    // values, a plain parent for the link.
    DeleteValue("SOFTWARE\\Orvanel", "");
    const RegistryLink link(kLogonScreenRecord, kVictimKey);
    // Taken with the link in place, so any later difference comes from the runs.
    const MachineState before = CurrentState();
    for (const std::string& argument : {std::string("/N"), photo}) {
        SCOPED_TRACE(argument);
        const auto [text, exitCode] = RunFailing(argument);
        EXPECT_EQ(exitCode, 1u);
        EXPECT_NE(text.find(LinkText(kLogonScreenRecord)), std::string::npos) << text;
        victim.ExpectUntouched();
        // CurrentState covers the machine keys and the OEM folder; the classic values under
        // HKEY_USERS are outside this check.
        EXPECT_TRUE(CurrentState() == before) << "the newer logon screen's step writes nothing";
    }
    EXPECT_NE(Uninstall(folder).find(LinkText(kLogonScreenRecord)), std::string::npos);
    victim.ExpectUntouched();
}

// What Wine keeps of a key's security is what it is given: a record key that others may change
// is refused before anything of the newer logon screen is written or given back.
TEST_F(LogonScreenKeyLinks, ARecordKeyOthersMayChangeIsRefusedAndNothingChanges) {
    Run(photo);
    // The state after a complete apply: a refused apply must not write over it, and a refused
    // removal must not give back any part of it.
    const MachineState applied = CurrentState();
    for (const char* key : {"SOFTWARE\\Orvanel", kLogonScreenRecord}) {
        SCOPED_TRACE(key);
        HKEY opened = nullptr;
        ASSERT_EQ(
            ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &opened),
            ERROR_SUCCESS);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // Administrators own the key, P shuts out inherited entries, and SYSTEM, Administrators
        // and Users (BU) all get full access (KA). The entry for Users is what must be refused.
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(
            "O:BAD:P(A;;KA;;;SY)(A;;KA;;;BA)(A;;KA;;;BU)", SDDL_REVISION_1, &descriptor, nullptr));
        ASSERT_EQ(::RegSetKeySecurity(
                      opened, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor),
                  ERROR_SUCCESS);
        ::LocalFree(descriptor);
        const std::string text =
            "キー \"HKEY_LOCAL_MACHINE\\" + std::string(key) +
            "\" は Administrators と SYSTEM 以外も変更できるため使用できません";
        for (const std::string& argument : {photo, std::string("/N")}) {
            const auto [boxText, exitCode] = RunFailing(argument);
            EXPECT_EQ(exitCode, 1u) << argument;
            EXPECT_NE(boxText.find(text), std::string::npos) << boxText;
            EXPECT_TRUE(CurrentState() == applied) << argument;
        }
        // Users drop to read access (KR). Without this the parent key would still be refused in
        // the second round, and the error would not name the LogonScreen key under test.
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(
            "O:BAD:P(A;;KA;;;SY)(A;;KA;;;BA)(A;;KR;;;BU)", SDDL_REVISION_1, &descriptor, nullptr));
        ::RegSetKeySecurity(opened, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                            descriptor);
        ::LocalFree(descriptor);
        ::RegCloseKey(opened);
    }
}

} // namespace

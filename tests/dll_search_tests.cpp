// A DLL planted beside Orvanel.exe under the name of one the system loads by name once the
// program runs is not loaded: the program keeps its own folder out of the DLL search.
#include "support/processes.h"
#include "support/registry_snapshot.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

using namespace orvanel::test;

namespace {

// The display driver Wine's user32 loads by name when the program's first window is made
// ("null" for the null driver the tests run on, searched as null.dll). Empty when the prefix
// names none.
std::string ConfiguredDisplayDriver() {
    return StringValue(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", "Graphics");
}

class PlantedDll : public testing::Test {
protected:
    void SetUp() override {
        if (ConfiguredDisplayDriver() != "null")
            GTEST_SKIP() << "the display driver is not Wine's null driver, so no DLL of it is "
                            "searched for by name";
        ::CopyFileA(WindowsPath(PLANTED_DLL).c_str(), folder_.File("null.dll").c_str(), FALSE);
    }
    bool PlantedDllWasLoaded() const {
        return std::filesystem::exists(folder_.File("planted-dll-loaded"));
    }
    DWORD RunFromTheFolder(const char* program, const std::string& arguments) {
        const std::string copy = folder_.File(std::filesystem::path(program).filename().string());
        ::CopyFileA(WindowsPath(program).c_str(), copy.c_str(), FALSE);
        return RunProgram("\"" + copy + "\" " + arguments);
    }

    ScratchFolder folder_;
    RegistrySnapshot logonKey_{HKEY_USERS, kLogonDesktopKey};
};

TEST_F(PlantedDll, IsFoundByAProgramThatSearchesItsOwnFolder) {
    RunFromTheFolder(UNGUARDED_WINDOW, "");
    EXPECT_TRUE(PlantedDllWasLoaded());
}

TEST_F(PlantedDll, IsNotLoadedIntoOrvanel) {
    EXPECT_EQ(RunFromTheFolder(ORVANEL_EXE, "/N"), 0u);
    EXPECT_FALSE(PlantedDllWasLoaded());
}

} // namespace

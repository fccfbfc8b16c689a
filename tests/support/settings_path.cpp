// Where the program keeps its settings file when the running test executable stands in for it.
#include "support/settings_path.h"

#include <windows.h>

namespace orvanel::test {

std::string SettingsPath() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string executable = path;
    return executable.substr(0, executable.rfind('.')) + ".INI";
}

} // namespace orvanel::test

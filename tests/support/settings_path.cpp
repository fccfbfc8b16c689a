// Where the program keeps its settings file when the running test executable stands in for it.
#include "support/settings_path.h"

#include <windows.h>

namespace orvanel::test {

std::string CompanionPath(const char* extension) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string executable = path;
    return executable.substr(0, executable.rfind('.')) + extension;
}

std::string SettingsPath() {
    return CompanionPath(".INI");
}

} // namespace orvanel::test

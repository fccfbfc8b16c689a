// Adding, finding and removing the program's Explorer verb in the picture file types.
#include "shell/shell_verb.h"

#include "platform/module_path.h"
#include "platform/registry.h"

#include <windows.h>

#include <shlobj.h>

namespace orvanel {

namespace {

constexpr char kVerbName[] = "Orvanel";
constexpr char kCommandTail[] = "\\shell\\Orvanel\\command";

// The extensions the verb is added to and removed from.
constexpr const char* kPictureExtensions[] = {".bmp", ".jpeg", ".jpg"};

std::string VerbCommandLine() {
    return "\"" + ExecutablePath() + "\" \"%1\"";
}

void NotifyAssociationsChanged() {
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
}

} // namespace

void RegisterShellVerb(const std::string& ext) {
    {
        RegistryHandle registry(HKEY_CLASSES_ROOT);
        if (registry.OpenKey("\\" + ext, true)) {
            const std::string type = registry.ReadString("");
            if (type.empty()) return;
            // The command goes into the type's command key or nowhere: when that key cannot be
            // opened no key is left current, and the write reports the failure.
            if (!registry.OpenKey("\\" + type + kCommandTail, true)) registry.CloseKey();
        }
        registry.WriteString("", VerbCommandLine());
    }
    NotifyAssociationsChanged();
}

bool IsShellVerbRegistered(const std::string& ext) {
    RegistryHandle registry(HKEY_CLASSES_ROOT);
    if (!registry.OpenKey("\\" + ext, true)) return false;
    const std::string type = registry.ReadString("");
    return !type.empty() && registry.OpenKey("\\" + type + kCommandTail, false);
}

void UnregisterShellVerb(const std::string& ext) {
    {
        RegistryHandle registry(HKEY_CLASSES_ROOT);
        registry.OpenKey("\\" + ext, true);
        // Empty also when the extension's key did not open.
        const std::string type = registry.ReadString("");
        if (type.empty()) return;
        // A deletion that fails beeps, also where there is no verb: one already removed through
        // another extension of the same type.
        if (registry.OpenKey("\\" + type + "\\shell", false) && !registry.DeleteKey(kVerbName)) {
            ::MessageBeep(0);
        }
    }
    NotifyAssociationsChanged();
}

void ToggleShellVerb() {
    const bool registered = IsShellVerbRegistered(".bmp");
    for (const char* ext : kPictureExtensions) {
        if (registered) {
            UnregisterShellVerb(ext);
        } else {
            RegisterShellVerb(ext);
        }
    }
}

} // namespace orvanel

// Adding, finding and removing the program's Explorer verb in the picture file types.
#include "shell/shell_verb.h"

#include "picture/picture_kind.h"
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "platform/module_path.h"
#include "platform/registry.h"
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"

#include <windows.h>

#include <shlobj.h>

namespace orvanel {

namespace {

constexpr char kVerbName[] = "Orvanel";
constexpr char kCommandTail[] = "\\shell\\Orvanel\\command";
// The extensions whose file types lose the verb when the toggle turns it off.
constexpr const char* kExtensionsTurnedOff[] = {".bmp", ".jpg"};

// The executable's path for the verb's command. Explorer puts the file's path in place of every
// "%1" of the command, one in the program's own path too, and reads other "%" sequences as well:
// a path with "%" is given by its short 8.3 path, and the verb is refused when that has a "%"
// too or there is none. Any other path is written exactly, in UTF-16.
std::wstring VerbProgramPath() {
    const std::wstring path = ExecutablePath();
    if (path.find(L'%') == std::wstring::npos) return path;
    const std::wstring shortPath = ShortPath(path);
    if (!shortPath.empty() && shortPath.find(L'%') == std::wstring::npos) return shortPath;
    throw Error(ErrorKind::AssociationError,
                Text(TextId::PercentInProgramPath, {TextOfWide(path)}));
}

std::wstring VerbCommandLine() {
    return L"\"" + VerbProgramPath() + L"\" \"%1\"";
}

void NotifyAssociationsChanged() {
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
}

} // namespace

void RegisterShellVerb(const std::string& ext) {
    // Before any key is opened: a refused verb leaves the registry as it was.
    const std::wstring command = VerbCommandLine();
    {
        RegistryHandle registry(HKEY_CLASSES_ROOT);
        if (registry.OpenKey("\\" + ext, true)) {
            const std::string type = registry.ReadString("");
            if (type.empty()) return;
            // The command goes into the type's command key or nowhere: when that key cannot be
            // opened no key is left current, and the write reports the failure.
            if (!registry.OpenKey("\\" + type + kCommandTail, true)) registry.CloseKey();
        }
        registry.WriteString("", command);
    }
    NotifyAssociationsChanged();
}

bool IsShellVerbRegistered(const std::string& ext, ExtensionKey extensionKey) {
    RegistryHandle registry(HKEY_CLASSES_ROOT);
    if (!registry.OpenKey("\\" + ext, extensionKey == ExtensionKey::CreateMissing)) return false;
    const std::string type = registry.ReadString("");
    return !type.empty() && registry.OpenKey("\\" + type + kCommandTail, false);
}

void UnregisterShellVerb(const std::string& ext, ExtensionKey extensionKey) {
    {
        RegistryHandle registry(HKEY_CLASSES_ROOT);
        // Not checked: when the extension's key does not open, no key is current and the type
        // read is empty.
        static_cast<void>(
            registry.OpenKey("\\" + ext, extensionKey == ExtensionKey::CreateMissing));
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
    if (IsShellVerbRegistered(".bmp")) {
        // ".jpeg" is left out: on most machines it shares ".jpg"'s file type.
        for (const char* ext : kExtensionsTurnedOff)
            UnregisterShellVerb(ext);
        return;
    }
    for (const PictureExtension& picture : kPictureExtensions)
        RegisterShellVerb(picture.extension);
}

} // namespace orvanel

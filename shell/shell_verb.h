// The program's own Explorer context-menu verb for picture files, under HKEY_CLASSES_ROOT.
#pragma once

#include <string>

namespace orvanel {

// ext: a dot and the extension, e.g. ".bmp". An extension whose key names no file type is
// skipped by all three: nothing is written and it counts as not registered.

// How the extension's key is opened to find its file type: as the window does it, creating the
// key when it is missing, or only when it exists (the uninstall, which adds no key).
enum class ExtensionKey { CreateMissing, OpenExisting };

// Writes the command that opens a file with this executable into the file type's verb.
void RegisterShellVerb(const std::string& ext);
// Whether the extension's file type has the verb's command key.
bool IsShellVerbRegistered(const std::string& ext,
                           ExtensionKey extensionKey = ExtensionKey::CreateMissing);
// Removes the verb from the extension's file type when that type has a "shell" key; beeps when
// the deletion fails, also when there was no verb to delete.
void UnregisterShellVerb(const std::string& ext,
                         ExtensionKey extensionKey = ExtensionKey::CreateMissing);

// Turns the verb off for the file types of ".bmp" and ".jpg" when ".bmp" has it, else on for
// ".bmp", ".jpeg" and ".jpg".
void ToggleShellVerb();

} // namespace orvanel

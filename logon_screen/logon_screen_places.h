// Every place the logon screens of Windows 7 and later let Orvanel write: the machine values of
// each kind, the keys and folders it may create, and its files. Apply and removal both take
// them from here, so that removal can never reach anything else.
#pragma once

#include "logon_screen/logon_screen_kind.h"
#include "platform/registry.h"

#include <string>
#include <vector>

namespace orvanel {

// A machine value Orvanel sets: its key under HKEY_LOCAL_MACHINE (no leading "\"), its name and
// what is written.
struct MachineValue {
    std::string key;
    std::string name;
    RegistryValue written;
};

// The machine keys in the 64-bit view, where 64-bit LogonUI reads them also from this 32-bit
// program.
RegistryHandle MachineKeys();

// The values the kind's logon screen reads, as Orvanel writes them for the picture at picture.
std::vector<MachineValue> LogonScreenValues(LogonScreenKind kind, const std::string& picture);
// The values of every kind that has any: a record made before an upgrade in place names them.
std::vector<MachineValue> AllLogonScreenValues(const std::string& picture);
// Whether key (under HKEY_LOCAL_MACHINE) is one Orvanel may create on the way to a value's key:
// the value keys and the keys between them and the system keys that always exist.
bool IsCreatableKey(const std::string& key);

// %ProgramData%\Orvanel, and the picture the lock and sign-in screens read from it.
std::string OwnFolder();
std::string OwnPicturePath();
// The Windows 7 OEM background folder in the real System32, and its default picture.
std::string OemBackgroundFolder();
std::string OemBackgroundPath();
// Whether folder is one Orvanel may create: its own folder, the OEM background folder and the
// folders between that and System32.
bool IsCreatableFolder(const std::string& folder);
// Where an original file of the OEM background folder is kept while Orvanel's picture is there.
std::string KeptAsidePath(const std::string& fileName);

// Whether a file name in the OEM background folder is a picture for one screen resolution,
// "background<width>x<height>.jpg" (any case), which Windows 7 prefers to the default picture.
bool IsResolutionPictureName(const std::string& fileName);

} // namespace orvanel

// Reading and putting back the places' states through the program's own safe file and registry
// services.
#include "installer/place_state.h"

#include "logon_screen/logon_screen_places.h"
#include "logon_screen/logon_screen_record.h"
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "platform/file_reading.h"
#include "platform/file_removal.h"
#include "platform/folders.h"
#include "platform/own_folder.h"
#include "platform/registry.h"
#include "platform/replacing_file.h"
#include "platform/system_text.h"
#include "shell/shell_verb.h"

#include <windows.h>

#include <cstring>

namespace orvanel {

namespace {

// Only PlaceRoot::Users selects HKEY_USERS; a place with another root is looked up under
// MachineKeys().
RegistryHandle RootOf(const Place& place) {
    return place.root == PlaceRoot::Users ? RegistryHandle(HKEY_USERS) : MachineKeys();
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The second test is a starts-with check, and its trailing backslash matters: "SOFTWARE\Orvanel\X"
// is an own key, "SOFTWARE\OrvanelX" is not. The comparison is case-sensitive.
bool IsOwnKey(const std::string& key) {
    return key == "SOFTWARE\\Orvanel" || key.rfind("SOFTWARE\\Orvanel\\", 0) == 0;
}

std::string FullKeyName(const std::string& key) {
    return "HKEY_LOCAL_MACHINE\\" + key;
}

void PutFolder(const Place& place, bool exists) {
    const std::string folder = ToAnsiLossy(place.path);
    if (exists) {
        // The folder that OwnFolder names is recognised whatever the case of its letters and goes
        // through MakeOwnFolder, so that it does not come back as an ordinary folder from
        // CreateFolders.
        if (SameNameIgnoringCase(folder, OwnFolder())) {
            static_cast<void>(MakeOwnFolder(folder, false));
        } else {
            static_cast<void>(CreateFolders(folder));
        }
    } else {
        static_cast<void>(RemoveEmptyFolder(folder));
    }
}

void PutKey(const Place& place, bool exists) {
    RegistryHandle root = RootOf(place);
    if (exists) {
        const bool made = IsOwnKey(place.key)
                              ? root.CreateOwnKey("\\" + place.key, FullKeyName(place.key))
                              : root.OpenKey("\\" + place.key, true);
        if (!made) throw WriteFailure(place.key);
        return;
    }
    // A key that is missing or still holds something is left as it is without an error, so a
    // caller that wants the key gone must first remove what is in it.
    if (!root.OpenKey("\\" + place.key, false) || !root.IsEmpty()) return;
    // Windows keeps a deleted key until its last handle is closed, so this handle lets go of the
    // key before the deletion by path.
    root.CloseKey();
    if (!root.DeleteOwnKey("\\" + place.key, FullKeyName(place.key)))
        throw DeleteFailure(place.key);
}

void PutValue(const Place& place, const PlaceState& state) {
    RegistryHandle key = RootOf(place);
    if (!state.exists) {
        RegistryValue present;
        // The tests run in this order so that a missing key or value counts as already done; only
        // a value that was just read and then cannot be deleted raises.
        if (key.OpenKey("\\" + place.key, false) && key.ReadWideValue(place.name, present) &&
            !key.DeleteValue(place.name)) {
            throw DeleteFailure(place.name);
        }
        return;
    }
    if (!key.OpenKey("\\" + place.key, true)) throw WriteFailure(place.name);
    // The type recorded by StateOf goes back together with the data, so the value returns as the
    // same kind of registry value and not just as the same bytes.
    key.WriteWideValue(place.name, RegistryValue{state.type, state.data});
}

void PutFile(const Place& place, const PlaceState& state) {
    if (!state.exists) {
        static_cast<void>(DeletePlainFile(place.path));
        return;
    }
    ReplacingFile file(place.path, FreeSpaceRule::AnyFree);
    file.Begin(static_cast<std::uint32_t>(state.data.size()));
    // An empty state skips the write, but Begin and Commit still run, so a file that existed with
    // no bytes comes back as an empty file and not as a missing one.
    if (!state.data.empty()) file.WriteAt(0, state.data.data(), state.data.size());
    file.Commit();
}

void PutVerb(const Place& place, bool exists) {
    if (exists) {
        RegisterShellVerb(place.name);
    } else {
        UnregisterShellVerb(place.name, ExtensionKey::OpenExisting);
    }
}

} // namespace

// Whatever does not exist comes back as a default PlaceState, so absent places compare equal. Only
// values fill in type, and only values and files fill in data; for the other kinds exists is the
// whole state.
PlaceState StateOf(const Place& place) {
    PlaceState state;
    switch (place.kind) {
    case PlaceKind::Folder: state.exists = IsFolder(place.path); break;
    case PlaceKind::Key: state.exists = RootOf(place).KeyExists("\\" + place.key); break;
    case PlaceKind::Value: {
        RegistryHandle key = RootOf(place);
        RegistryValue value;
        // A key that does not open and a value that does not read both give the absent state, with
        // no error from this branch.
        if (key.OpenKey("\\" + place.key, false) && key.ReadWideValue(place.name, value)) {
            state = PlaceState{true, value.type, std::move(value.data)};
        }
        break;
    }
    case PlaceKind::File:
        if (FileExists(place.path)) {
            const FileBytes bytes = ReadPlainFile(place.path);
            state = PlaceState{true, 0, std::vector<unsigned char>(bytes.begin(), bytes.end())};
        }
        break;
    case PlaceKind::Verb:
        state.exists = IsShellVerbRegistered(place.name, ExtensionKey::OpenExisting);
        break;
    }
    return state;
}

// A mark can only be compared with another mark, never with a StateOf result: its data is 16 bytes
// for a file that exists and 8 bytes for every other kind of place.
PlaceState MarkOf(const Place& place) {
    if (place.kind == PlaceKind::File) {
        WIN32_FILE_ATTRIBUTE_DATA file;
        if (!::GetFileAttributesExW(place.path.c_str(), GetFileExInfoStandard, &file) ||
            (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return PlaceState{};
        }
        // Four 32-bit parts make the 16 bytes. Two marks are equal when size and last write time
        // agree, whatever the file's contents are.
        const std::uint32_t parts[] = {file.nFileSizeHigh, file.nFileSizeLow,
                                       file.ftLastWriteTime.dwHighDateTime,
                                       file.ftLastWriteTime.dwLowDateTime};
        const auto* bytes = reinterpret_cast<const unsigned char*>(parts);
        return PlaceState{true, 0, std::vector<unsigned char>(bytes, bytes + sizeof parts)};
    }
    PlaceState state = StateOf(place);
    // The digest is taken even when data is empty, so the mark of an absent value carries 8 bytes
    // and differs from PlaceState{}. Code that compares marks must therefore look at exists as
    // well.
    const std::uint64_t digest = PictureDigest(state.data.data(), state.data.size());
    state.data.resize(sizeof digest);
    std::memcpy(state.data.data(), &digest, sizeof digest);
    return state;
}

void PutState(const Place& place, const PlaceState& state) {
    switch (place.kind) {
    case PlaceKind::Folder: PutFolder(place, state.exists); return;
    case PlaceKind::Key: PutKey(place, state.exists); return;
    case PlaceKind::Value: PutValue(place, state); return;
    case PlaceKind::File: PutFile(place, state); return;
    case PlaceKind::Verb: PutVerb(place, state.exists); return;
    }
}

} // namespace orvanel

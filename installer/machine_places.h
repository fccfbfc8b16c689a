// Every place the package's custom actions change: the five classic logon values, the newer
// logon screens' values, keys, folders and pictures, Orvanel's records, the files beside the
// program and the Explorer verb. The rollback gives each back what it held before the action.
#pragma once

#include <string>
#include <tuple>
#include <vector>

namespace orvanel {

enum class PlaceKind { Folder, Key, Value, File, Verb };
enum class PlaceRoot { None, Users, Machine };

// One place: a folder or a file by its path; a key or a value under HKEY_USERS or
// HKEY_LOCAL_MACHINE (its 64-bit view) by its path without the leading "\" and the value's
// name; the verb of a picture extension by the extension.
struct Place {
    PlaceKind kind = PlaceKind::File;
    PlaceRoot root = PlaceRoot::None;
    std::string key;
    std::string name;
    std::wstring path;

    bool operator<(const Place& other) const {
        return std::tie(kind, root, key, name, path) <
               std::tie(other.kind, other.root, other.key, other.name, other.path);
    }
    bool operator==(const Place& other) const {
        return std::tie(kind, root, key, name, path) ==
               std::tie(other.kind, other.root, other.key, other.name, other.path);
    }
};

// The places as the machine holds them now, each once: the fixed ones, and every file of
// Orvanel's folder, every picture of the OEM background folder and every key and value of
// Orvanel's registry key that is there now. The files beside the program are those of the path
// that UseProgramPath gave.
[[nodiscard]] std::vector<Place> MachinePlaces();

// How deep a folder or key lies: its count of "\".
[[nodiscard]] std::size_t DepthOf(const Place& place);

} // namespace orvanel

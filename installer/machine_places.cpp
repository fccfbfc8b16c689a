// The places of the custom actions, from the logon screens' fixed set and what is there now.
#include "installer/machine_places.h"

#include "logon_screen/logon_screen_places.h"
#include "picture/picture_kind.h"
#include "platform/ansi_path.h"
#include "platform/folders.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "platform/registry.h"
#include "wallpaper/logon_value_changes.h"

#include <windows.h>

#include <algorithm>

namespace orvanel {

namespace {

// Builds one list of places from two sources: names the logon screen code fixes, listed whether or
// not they exist, and what a look at the folders and registry finds at the moment of the call. The
// helpers fill only the fields their kind uses, so two routes to the same place give equal entries
// and the last step can drop the repeats. UseProgramPath has to run first, because the files
// beside the program are derived from its path.
constexpr char kLogonDesktopKey[] = ".DEFAULT\\Control Panel\\Desktop";
constexpr char kOwnKey[] = "SOFTWARE\\Orvanel";

Place FolderPlace(const std::string& path) {
    return Place{PlaceKind::Folder, PlaceRoot::None, {}, {}, ToWide(path)};
}
Place FilePlace(const std::wstring& path) {
    return Place{PlaceKind::File, PlaceRoot::None, {}, {}, path};
}
Place KeyPlace(const std::string& key) {
    return Place{PlaceKind::Key, PlaceRoot::Machine, key, {}, {}};
}

// The plain files (no folders) directly in folder whose names pass the test.
void AddFilesIn(const std::string& folder, bool (*passes)(const std::string&),
                std::vector<Place>& places) {
    WIN32_FIND_DATAA found;
    const FindCloseOnExit search(::FindFirstFileA((folder + "\\*").c_str(), &found));
    // A folder that is missing or cannot be listed adds nothing and is no error.
    if (!search) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && passes(found.cFileName))
            places.push_back(FilePlace(ToWide(folder + "\\" + found.cFileName)));
    } while (::FindNextFileA(search.Get(), &found));
}

bool AnyName(const std::string&) {
    return true;
}
bool IsOemPictureName(const std::string& name) {
    return IsResolutionPictureName(name) || ::lstrcmpiA(name.c_str(), "backgroundDefault.jpg") == 0;
}

// Orvanel's key and everything in it, as it is now.
void AddOwnKeyTree(const std::string& key, std::vector<Place>& places) {
    // Listed before the key is opened, so a key that does not exist still has its place and only
    // its contents are skipped.
    places.push_back(KeyPlace(key));
    RegistryHandle handle = MachineKeys();
    if (!handle.OpenKey("\\" + key, false)) return;
    for (const std::string& name : handle.ValueNames())
        places.push_back(Place{PlaceKind::Value, PlaceRoot::Machine, key, name, {}});
    for (const std::string& subkey : handle.SubkeyNames()) {
        // What the package was given is Windows Installer's own, which its rollback gives back.
        if (key == kOwnKey && subkey == "Package") continue;
        AddOwnKeyTree(key + "\\" + subkey, places);
    }
}

} // namespace

std::vector<Place> MachinePlaces() {
    std::vector<Place> places;
    places.push_back(FolderPlace(OwnFolder()));
    // Climbs from the OEM folder through its parents until one is not creatable, giving every
    // folder passed on the way its own place.
    for (std::string folder = OemBackgroundFolder(); IsCreatableFolder(folder);
         folder = ParentFolder(folder)) {
        places.push_back(FolderPlace(folder));
    }
    // Only the names are used here; the data the changes carry is ignored.
    for (const LogonValueChange& change : LogonValueChangesFor(L"", kDesignedLogonOptions))
        places.push_back(
            Place{PlaceKind::Value, PlaceRoot::Users, kLogonDesktopKey, change.name, {}});
    for (const MachineValue& value : AllLogonScreenValues(OwnPicturePath())) {
        places.push_back(Place{PlaceKind::Value, PlaceRoot::Machine, value.key, value.name, {}});
        // Cuts the key at its last backslash each round: "A\B\C" is followed by "A\B", then "A".
        // With no backslash left the erase starts at 0 and empties the key, which ends the loop;
        // erasing from npos would throw.
        for (std::string key = value.key; !key.empty() && IsCreatableKey(key);
             key.erase(key.rfind('\\') == std::string::npos ? 0 : key.rfind('\\'))) {
            places.push_back(KeyPlace(key));
        }
    }
    AddOwnKeyTree(kOwnKey, places);
    places.push_back(FilePlace(ToWide(OwnPicturePath())));
    places.push_back(FilePlace(ToWide(OemBackgroundPath())));
    AddFilesIn(OwnFolder(), AnyName, places);
    AddFilesIn(OemBackgroundFolder(), IsOemPictureName, places);
    places.push_back(FilePlace(CompanionFile(kConvertedBitmapExtension)));
    places.push_back(FilePlace(CompanionFile(kSettingsFileExtension)));
    for (const PictureExtension& picture : kPictureExtensions)
        places.push_back(Place{PlaceKind::Verb, PlaceRoot::None, {}, picture.extension, {}});
    // Values can share a key and a search can find a file already listed by name. The sort must
    // come first, since unique drops only neighbouring equals.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

std::size_t DepthOf(const Place& place) {
    // "SOFTWARE\Orvanel" has depth 1. A file or verb has an empty key and so counts as 0, whatever
    // its path.
    return place.kind == PlaceKind::Folder
               ? static_cast<std::size_t>(std::count(place.path.begin(), place.path.end(), L'\\'))
               : static_cast<std::size_t>(std::count(place.key.begin(), place.key.end(), '\\'));
}

} // namespace orvanel

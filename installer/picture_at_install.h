// What the package's PICTURE and LAYOUT properties ask of the apply at install time; no
// operating-system calls.
#pragma once

#include "wallpaper/logon_values.h"

#include <string>

namespace orvanel {

// LAYOUT: the display options it sets, or none given, which keeps what the logon key holds.
enum class InstallLayout { AsTheLogonKeyHolds, Centre, Tile, Stretch };

// The apply's CustomActionData, "[INSTALLDIR]|[PICTURE]|[LAYOUT]" as the package formats it: no
// folder, path or layout holds a "|".
struct PictureAtInstall {
    std::wstring installFolder;
    std::wstring picture;
    InstallLayout layout;
};

// The data's three fields, in UTF-16 as Windows Installer holds them. Throws
// std::invalid_argument, naming the fault, for data of another shape, an empty folder or picture,
// or a LAYOUT other than centre, tile or stretch (in any case of letters) or none.
[[nodiscard]] PictureAtInstall ParsePictureAtInstall(const std::wstring& data);

// readBack, the options as the command line reads them back from the logon key, with the
// layout's display method and stretch: centre is 中央, tile 全体, stretch 中央 and stretched.
[[nodiscard]] LogonOptions LaidOutAs(InstallLayout layout, LogonOptions readBack);

} // namespace orvanel

// The apply at install time: its data's fields and the layout's options.
#include "installer/picture_at_install.h"

#include <array>
#include <stdexcept>
#include <string>

namespace orvanel {

namespace {

// Splits the action's data into folder, picture and layout name, looks the name up in a table, and
// separately lays the resulting layout over options read back from the logon key. Malformed data
// ends in an exception while parsing, so a returned PictureAtInstall has a folder, a picture and a
// known layout.
struct LayoutName {
    const char* name;
    InstallLayout layout;
};
constexpr std::array<LayoutName, 3> kLayoutNames = {{
    {"centre", InstallLayout::Centre},
    {"tile", InstallLayout::Tile},
    {"stretch", InstallLayout::Stretch},
}};

// The text's ASCII characters, its letters in lower case when asked; every other character as
// "?", which no layout's name holds.
std::string AsciiOf(const std::wstring& text, bool lowerCase) {
    std::string ascii;
    for (const wchar_t c : text) {
        // Only A to Z are folded, so the result does not depend on the locale.
        if (lowerCase && c >= L'A' && c <= L'Z') {
            ascii += static_cast<char>(c - L'A' + 'a');
        } else {
            ascii += c > 0 && c < 0x80 ? static_cast<char>(c) : '?';
        }
    }
    return ascii;
}

InstallLayout LayoutNamed(const std::wstring& name) {
    if (name.empty()) return InstallLayout::AsTheLogonKeyHolds;
    const std::string lower = AsciiOf(name, true);
    for (const LayoutName& known : kLayoutNames) {
        if (lower == known.name) return known.layout;
    }
    throw std::invalid_argument("LAYOUT is \"" + AsciiOf(name, false) +
                                "\": it must be centre, tile or stretch");
}

} // namespace

PictureAtInstall ParsePictureAtInstall(const std::wstring& data) {
    const auto first = data.find(L'|');
    const auto second = first == std::wstring::npos ? first : data.find(L'|', first + 1);
    // A missing first bar leaves second at npos too, so one test covers both; the further search
    // refuses a third bar. In "C:\App\|D:\a.jpg|tile" the bars are at 7 and 16, so the picture is
    // the 8 characters from 8.
    if (second == std::wstring::npos || data.find(L'|', second + 1) != std::wstring::npos) {
        throw std::invalid_argument("the picture's data is not \"folder|picture|layout\"");
    }
    // The layout is looked up here, so an unknown name is reported ahead of an empty folder or
    // picture.
    PictureAtInstall parsed{data.substr(0, first), data.substr(first + 1, second - first - 1),
                            LayoutNamed(data.substr(second + 1))};
    if (parsed.installFolder.empty()) throw std::invalid_argument("the install folder is empty");
    if (parsed.picture.empty()) throw std::invalid_argument("PICTURE is empty");
    return parsed;
}

LogonOptions LaidOutAs(InstallLayout layout, LogonOptions readBack) {
    switch (layout) {
    case InstallLayout::AsTheLogonKeyHolds: return readBack;
    case InstallLayout::Centre:
        readBack.displayMethod = 0;
        readBack.stretch = false;
        return readBack;
    case InstallLayout::Tile:
        readBack.displayMethod = 1;
        readBack.stretch = false;
        return readBack;
    case InstallLayout::Stretch:
        readBack.displayMethod = 0;
        readBack.stretch = true;
        return readBack;
    }
    // Reached only by a value outside the enumerators, which leaves the options as read.
    return readBack;
}

} // namespace orvanel

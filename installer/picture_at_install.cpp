// The apply at install time: its data's fields and the layout's options.
#include "installer/picture_at_install.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace orvanel {

namespace {

struct LayoutName {
    const char* name;
    InstallLayout layout;
};
constexpr std::array<LayoutName, 3> kLayoutNames = {{
    {"centre", InstallLayout::Centre},
    {"tile", InstallLayout::Tile},
    {"stretch", InstallLayout::Stretch},
}};

std::string AsciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

InstallLayout LayoutNamed(const std::string& name) {
    if (name.empty()) return InstallLayout::AsTheLogonKeyHolds;
    const std::string lower = AsciiLower(name);
    for (const LayoutName& known : kLayoutNames) {
        if (lower == known.name) return known.layout;
    }
    throw std::invalid_argument("LAYOUT is \"" + name + "\": it must be centre, tile or stretch");
}

} // namespace

PictureAtInstall ParsePictureAtInstall(const std::string& data) {
    const auto first = data.find('|');
    const auto second = first == std::string::npos ? first : data.find('|', first + 1);
    if (second == std::string::npos || data.find('|', second + 1) != std::string::npos) {
        throw std::invalid_argument("the picture's data is not \"folder|picture|layout\"");
    }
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
    return readBack;
}

} // namespace orvanel

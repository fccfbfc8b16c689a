// The table of the logon screens' values and the fixed set of Orvanel's keys, folders and files.
#include "logon_screen/logon_screen_places.h"

#include "platform/system_folders.h"
#include "platform/system_text.h"

#include <windows.h>

#include <array>
#include <cctype>

namespace orvanel {

namespace {

constexpr char kOemBackgroundKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication\\LogonUI\\Background";
constexpr char kLockScreenPolicyKey[] = "SOFTWARE\\Policies\\Microsoft\\Windows\\Personalization";
constexpr char kPersonalizationCspKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\PersonalizationCSP";

// System keys that exist on every Windows: Orvanel creates only what lies below them.
constexpr std::array<const char*, 2> kSystemKeys = {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                                    "SOFTWARE\\Policies"};

// Whether path lies strictly below parent ("parent\...").
bool IsBelow(const std::string& path, const std::string& parent) {
    // The length test comes first, so the index is in range and at least one character follows the
    // backslash. The backslash test keeps out siblings that merely share the start:
    // "SOFTWARE\PoliciesX" is not below "SOFTWARE\Policies".
    return path.size() > parent.size() + 1 && path[parent.size()] == '\\' &&
           SameNameIgnoringCase(path.substr(0, parent.size()), parent);
}

// Whether ancestor is descendant itself or one of the keys or folders above it.
bool IsAtOrAbove(const std::string& ancestor, const std::string& descendant) {
    return SameNameIgnoringCase(ancestor, descendant) || IsBelow(descendant, ancestor);
}

} // namespace

RegistryHandle MachineKeys() {
    return RegistryHandle(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY);
}

std::vector<MachineValue> LogonScreenValues(LogonScreenKind kind, const std::string& picture) {
    switch (kind) {
    case LogonScreenKind::OemBackground:
        return {{kOemBackgroundKey, "OEMBackground", DwordValue(1)}};
    case LogonScreenKind::LockScreenPolicy:
        return {{kLockScreenPolicyKey, "LockScreenImage", TextValue(picture)}};
    case LogonScreenKind::PersonalizationCsp:
        return {{kPersonalizationCspKey, "LockScreenImagePath", TextValue(picture)},
                {kPersonalizationCspKey, "LockScreenImageUrl", TextValue(picture)},
                {kPersonalizationCspKey, "LockScreenImageStatus", DwordValue(1)}};
    // This kind has no machine values; the empty list makes loops over it do nothing.
    case LogonScreenKind::ClassicOnly: break;
    }
    return {};
}

std::vector<MachineValue> AllLogonScreenValues(const std::string& picture) {
    std::vector<MachineValue> all;
    for (const LogonScreenKind kind : kLogonScreenKinds) {
        for (MachineValue& value : LogonScreenValues(kind, picture))
            all.push_back(std::move(value));
    }
    return all;
}

bool IsCreatableKey(const std::string& key) {
    // Only the keys are compared here, so the picture's text has no effect.
    for (const MachineValue& value : AllLogonScreenValues(std::string())) {
        if (!IsAtOrAbove(key, value.key)) continue;
        for (const char* system : kSystemKeys) {
            // Strictly below, so a system key itself is refused. "SOFTWARE\Policies\Microsoft"
            // passes, being above the policy key and below "SOFTWARE\Policies";
            // "SOFTWARE\Microsoft\Windows" is above a value key but below neither system key, and
            // fails. Removal filters the recorded keys through this same test before it deletes
            // one.
            if (IsBelow(key, system)) return true;
        }
    }
    return false;
}

std::string OwnFolder() {
    return CommonAppDataFolder() + "\\Orvanel";
}

std::string OwnPicturePath() {
    return OwnFolder() + "\\LogonScreen.jpg";
}

std::string OemBackgroundFolder() {
    return RealSystemFolder() + "\\oobe\\info\\backgrounds";
}

std::string OemBackgroundPath() {
    return OemBackgroundFolder() + "\\backgroundDefault.jpg";
}

bool IsCreatableFolder(const std::string& folder) {
    // The second part accepts oobe, oobe\info and oobe\info\backgrounds, but neither System32
    // itself nor a folder inside backgrounds.
    return SameNameIgnoringCase(folder, OwnFolder()) ||
           (IsAtOrAbove(folder, OemBackgroundFolder()) && IsBelow(folder, RealSystemFolder()));
}

std::string KeptAsidePath(const std::string& fileName) {
    // The name is joined unchecked. Removal tests a recorded name with IsResolutionPictureName
    // before it touches the file at this path.
    return OwnFolder() + "\\" + fileName;
}

bool IsResolutionPictureName(const std::string& fileName) {
    const auto lower = [](char c) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can give.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    std::string name;
    for (const char c : fileName)
        name += lower(c);
    const std::string prefix = "background";
    const std::string suffix = ".jpg";
    // Tested first, so that the subtractions below cannot wrap. "background.jpg" has exactly 10 +
    // 4 characters and is refused, as nothing is left for a size.
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string size =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::string::size_type x = size.find('x');
    const auto digits = [](const std::string& text) {
        if (text.empty() || text.size() > 5) return false;
        for (const char c : text) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    };
    // For "background1024x768.jpg" x is 4, and "1024" and "768" both pass. "default" has no x and
    // fails, as does "1x2x3", whose second part is "2x3". An accepted name therefore holds no path
    // separator.
    return x != std::string::npos && digits(size.substr(0, x)) && digits(size.substr(x + 1));
}

} // namespace orvanel

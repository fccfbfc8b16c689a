// The settings file, through the system's profile-string functions; written into a replacement.
#include "settings/settings_file.h"

#include "platform/ansi_path.h"
#include "platform/ansi_text.h"
#include "platform/module_path.h"
#include "platform/system_text.h"
#include "settings/settings_integer.h"
#include "settings/settings_replacement.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace orvanel {

namespace {

constexpr char kFormSection[] = "Form";
constexpr char kFileSection[] = "File";
constexpr char kOptionSection[] = "Option";
constexpr char kInitialDirKey[] = "OpenPictureDialog1.InitialDir";
constexpr char kStatusBarKey[] = "StatusBar";

// A key's text is read up to 2047 bytes.
constexpr DWORD kValueBufferSize = 2048;

// The key's text, or fallback when the key is missing.
std::string ReadText(const std::string& path, const char* section, const char* key,
                     const std::string& fallback) {
    // Zero-filled: where a double-byte character does not fit whole at the end, the system leaves
    // the byte before the terminating null untouched; the text then ends at the first null.
    std::vector<char> buffer(kValueBufferSize, '\0');
    const DWORD length = ::GetPrivateProfileStringA(section, key, fallback.c_str(), buffer.data(),
                                                    kValueBufferSize, path.c_str());
    return std::string(buffer.data(), std::find(buffer.data(), buffer.data() + length, '\0'));
}

int ReadInteger(const std::string& path, const char* section, const char* key, int fallback) {
    return ParseSettingsInteger(ReadText(path, section, key, ""), fallback);
}

// Writes what the system still caches of the file and forgets it, also after a refused write.
// The result is not checked: the system reports a flush as failed even with nothing to write.
class FlushProfileOnExit {
public:
    explicit FlushProfileOnExit(const std::string& path) : path_(path) {}
    FlushProfileOnExit(const FlushProfileOnExit&) = delete;
    FlushProfileOnExit& operator=(const FlushProfileOnExit&) = delete;
    ~FlushProfileOnExit() {
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
    }

private:
    const std::string& path_;
};

} // namespace

std::string SettingsFilePath() {
    return ReplaceExtension(AnsiPath(ExecutablePath()), kSettingsFileExtension);
}

WindowSettings ReadSettings(const std::string& path, const WindowSettings& defaults) {
    WindowSettings settings;
    settings.bounds.left = ReadInteger(path, kFormSection, "Left", defaults.bounds.left);
    settings.bounds.top = ReadInteger(path, kFormSection, "Top", defaults.bounds.top);
    settings.bounds.width = ReadInteger(path, kFormSection, "Width", defaults.bounds.width);
    settings.bounds.height = ReadInteger(path, kFormSection, "Height", defaults.bounds.height);
    settings.initialDir = DropTrailingBackslash(
        ReadText(path, kFileSection, kInitialDirKey, defaults.initialDir), IsAnsiLeadByte);
    settings.statusBarVisible =
        ReadInteger(path, kOptionSection, kStatusBarKey, defaults.statusBarVisible ? 1 : 0) != 0;
    return settings;
}

void WriteSettings(const std::string& path, const WindowSettings& settings) {
    SettingsReplacement replacement(path);
    const std::string& file = replacement.TemporaryPath();
    {
        const FlushProfileOnExit flush(file);
        const auto write = [&](const char* section, const char* key, const std::string& value) {
            if (!::WritePrivateProfileStringA(section, key, value.c_str(), file.c_str()))
                ThrowCannotWriteSettings(path);
        };
        write(kFormSection, "Left", std::to_string(settings.bounds.left));
        write(kFormSection, "Top", std::to_string(settings.bounds.top));
        write(kFormSection, "Width", std::to_string(settings.bounds.width));
        write(kFormSection, "Height", std::to_string(settings.bounds.height));
        write(kFileSection, kInitialDirKey, settings.initialDir);
        write(kOptionSection, kStatusBarKey, settings.statusBarVisible ? "1" : "0");
    }
    replacement.Commit();
}

} // namespace orvanel

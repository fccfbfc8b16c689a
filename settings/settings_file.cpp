// The settings file, through the system's profile-string functions; written into a replacement.
#include "settings/settings_file.h"

#include "platform/ansi_path.h"
#include "platform/ansi_text.h"
#include "platform/module_path.h"
#include "platform/system_text.h"
#include "settings/settings_encoding.h"
#include "settings/settings_integer.h"
#include "settings/settings_replacement.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace orvanel {

namespace {

constexpr wchar_t kFormSection[] = L"Form";
constexpr wchar_t kFileSection[] = L"File";
constexpr wchar_t kOptionSection[] = L"Option";
constexpr wchar_t kInitialDirKey[] = L"OpenPictureDialog1.InitialDir";
constexpr wchar_t kStatusBarKey[] = L"StatusBar";

// A key's text is read up to 2047 bytes in the ANSI code page (2047 UTF-16 units where that
// lacks a character of it).
constexpr DWORD kValueBufferSize = 2048;

// text cut to the whole characters of its first 2047 bytes when the ANSI code page holds it, as
// the profile functions read it in that code page.
std::wstring WithinByteLimit(const std::wstring& text) {
    std::string ansi;
    if (!ToAnsiExactly(text, ansi) || ansi.size() < kValueBufferSize) return text;
    std::string::size_type end = 0;
    ForEachCharacter(ansi, IsAnsiLeadByte, [&](std::string::size_type i) {
        const auto next = i + CharacterSizeAt(ansi, i, IsAnsiLeadByte);
        if (next < kValueBufferSize) end = next;
    });
    return ToWide(ansi.substr(0, end));
}

// The key's text, or fallback when the key is missing.
std::wstring ReadText(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                      const std::wstring& fallback) {
    std::vector<wchar_t> buffer(kValueBufferSize, L'\0');
    const DWORD length = ::GetPrivateProfileStringW(section, key, fallback.c_str(), buffer.data(),
                                                    kValueBufferSize, path.c_str());
    return WithinByteLimit(
        std::wstring(buffer.data(), std::find(buffer.data(), buffer.data() + length, L'\0')));
}

int ReadInteger(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                int fallback) {
    std::string text;
    if (!ToAnsiExactly(ReadText(path, section, key, L""), text)) return fallback;
    return ParseSettingsInteger(text, fallback);
}

// Writes what the system still caches of the file and forgets it, also after a refused write.
// The result is not checked: the system reports a flush as failed even with nothing to write.
class FlushProfileOnExit {
public:
    explicit FlushProfileOnExit(const std::wstring& path) : path_(path) {}
    FlushProfileOnExit(const FlushProfileOnExit&) = delete;
    FlushProfileOnExit& operator=(const FlushProfileOnExit&) = delete;
    ~FlushProfileOnExit() {
        ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
    }

private:
    const std::wstring& path_;
};

// The copy in UTF-16 before a text the ANSI code page lacks is written into it.
void MakeUnicode(const SettingsReplacement& replacement) {
    const std::vector<unsigned char> bytes = replacement.Contents();
    if (!IsUnicodeSettings(bytes)) replacement.ReplaceContents(UnicodeSettingsOf(bytes));
}

// The copy back in the ANSI code page once that holds every character of it.
void KeepAnsiWherePossible(const SettingsReplacement& replacement) {
    const std::vector<unsigned char> bytes = replacement.Contents();
    if (!IsUnicodeSettings(bytes)) return;
    if (const auto ansi = AnsiSettingsOf(bytes)) replacement.ReplaceContents(*ansi);
}

} // namespace

std::wstring SettingsFilePath() {
    return CompanionFile(kSettingsFileExtension);
}

WindowSettings ReadSettings(const std::wstring& path, const WindowSettings& defaults) {
    WindowSettings settings;
    settings.bounds.left = ReadInteger(path, kFormSection, L"Left", defaults.bounds.left);
    settings.bounds.top = ReadInteger(path, kFormSection, L"Top", defaults.bounds.top);
    settings.bounds.width = ReadInteger(path, kFormSection, L"Width", defaults.bounds.width);
    settings.bounds.height = ReadInteger(path, kFormSection, L"Height", defaults.bounds.height);
    settings.initialDir =
        DropTrailingBackslash(ReadText(path, kFileSection, kInitialDirKey, defaults.initialDir));
    settings.statusBarVisible =
        ReadInteger(path, kOptionSection, kStatusBarKey, defaults.statusBarVisible ? 1 : 0) != 0;
    return settings;
}

void WriteSettings(const std::wstring& path, const WindowSettings& settings) {
    SettingsReplacement replacement(path);
    const std::wstring& file = replacement.TemporaryPath();
    std::string ansiFolder;
    if (!ToAnsiExactly(settings.initialDir, ansiFolder)) MakeUnicode(replacement);
    {
        const FlushProfileOnExit flush(file);
        const auto write = [&](const wchar_t* section, const wchar_t* key,
                               const std::wstring& value) {
            if (!::WritePrivateProfileStringW(section, key, value.c_str(), file.c_str()))
                ThrowCannotWriteSettings(path);
        };
        write(kFormSection, L"Left", std::to_wstring(settings.bounds.left));
        write(kFormSection, L"Top", std::to_wstring(settings.bounds.top));
        write(kFormSection, L"Width", std::to_wstring(settings.bounds.width));
        write(kFormSection, L"Height", std::to_wstring(settings.bounds.height));
        write(kFileSection, kInitialDirKey, settings.initialDir);
        write(kOptionSection, kStatusBarKey, settings.statusBarVisible ? L"1" : L"0");
    }
    KeepAnsiWherePossible(replacement);
    replacement.Commit();
}

} // namespace orvanel

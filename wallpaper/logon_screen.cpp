// Applying a picture to the newer logon screens and taking it off again: the pictures, the
// settings in the 64-bit view, and the record of what was there.
#include "wallpaper/logon_screen.h"

#include "platform/errors.h"
#include "platform/file_reading.h"
#include "platform/folders.h"
#include "platform/replacing_file.h"
#include "platform/system_folders.h"
#include "platform/windows_version.h"
#include "wallpaper/bitmap_picture.h"
#include "wallpaper/conversion_error.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"
#include "wallpaper/jpeg_encoder.h"
#include "wallpaper/logon_screen_kind.h"
#include "wallpaper/logon_screen_picture.h"
#include "wallpaper/logon_screen_record.h"
#include "wallpaper/logon_values.h"

#include <windows.h>

#include <new>

namespace orvanel {

namespace {

// Puts a picture on the logon or lock screen of the running Windows version, or gives back what
// was there before. SetLogonScreenPicture picks the kind, prepares the picture's bytes in memory
// and hands them to Apply, which records the earlier state, writes the picture files and then sets
// the registry values. Because preparation comes first, a conversion that throws does so before
// Apply changes a file or setting. An empty path, or a bitmap GDI cannot read, leads to
// LogonScreenRecord::Restore instead.
constexpr char kOemBackgroundKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication\\LogonUI\\Background";
constexpr char kLockScreenPolicyKey[] = "SOFTWARE\\Policies\\Microsoft\\Windows\\Personalization";
constexpr char kPersonalizationCspKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\PersonalizationCSP";

std::string OwnFolder() {
    return CommonAppDataFolder() + "\\Orvanel";
}
std::string OwnPicturePath() {
    return OwnFolder() + "\\LogonScreen.jpg";
}
std::string OemBackgroundFolder() {
    return RealSystemFolder() + "\\oobe\\info\\backgrounds";
}

// The text values name the picture passed in, which Apply makes Orvanel's own copy, so they do not
// depend on the user's file staying in place. The OEM background has just a switch set to 1, since
// its picture is put at a fixed path. ClassicOnly yields an empty list.
std::vector<MachineValue> ValuesFor(LogonScreenKind kind, const std::string& picture) {
    switch (kind) {
    case LogonScreenKind::OemBackground:
        return {{kOemBackgroundKey, "OEMBackground", DwordValue(1)}};
    case LogonScreenKind::LockScreenPolicy:
        return {{kLockScreenPolicyKey, "LockScreenImage", TextValue(picture)}};
    case LogonScreenKind::PersonalizationCsp:
        return {{kPersonalizationCspKey, "LockScreenImagePath", TextValue(picture)},
                {kPersonalizationCspKey, "LockScreenImageUrl", TextValue(picture)},
                {kPersonalizationCspKey, "LockScreenImageStatus", DwordValue(1)}};
    case LogonScreenKind::ClassicOnly: break;
    }
    return {};
}

ScreenSize PrimaryScreen() {
    return ScreenSize{static_cast<std::uint32_t>(::GetSystemMetrics(SM_CXSCREEN)),
                      static_cast<std::uint32_t>(::GetSystemMetrics(SM_CYSCREEN))};
}

// The picture's bytes as the kind's logon screen takes them; none when the path names no
// picture GDI can read (a JPEG has already been read by the conversion).
std::optional<std::vector<unsigned char>> PreparePicture(LogonScreenKind kind,
                                                         const std::string& path) {
    const bool jpeg = IsJpegPath(path);
    // The lock screen kinds get the picture at its full size: a JPEG's bytes pass through
    // unchanged, and a bitmap is encoded once at a fixed quality.
    if (kind != LogonScreenKind::OemBackground) {
        if (jpeg) {
            const FileBytes bytes = ReadWholeFile(path);
            return std::vector<unsigned char>(bytes.begin(), bytes.end());
        }
        const std::optional<RgbImage> bitmap = ReadBitmapPicture(path);
        if (!bitmap) return std::nullopt;
        return EncodeJpeg(*bitmap, kLockScreenQuality);
    }
    // The OEM background is instead scaled to cover the primary screen and then squeezed below a
    // size limit.
    RgbImage cover;
    if (jpeg) {
        cover = CoverFromJpeg(ReadWholeFile(path), PrimaryScreen());
    } else {
        const std::optional<RgbImage> bitmap = ReadBitmapPicture(path);
        if (!bitmap) return std::nullopt;
        cover = CoverFromImage(*bitmap, PrimaryScreen());
    }
    std::optional<EncodedPicture> encoded = EncodeBelowLimit(cover, kOemBackgroundLimit);
    // Empty when even the lowest quality tried does not get below the limit; this is an error, not
    // a reason to restore the old screen.
    if (!encoded) {
        throw Error("LogonPictureSizeError", "ログオン画面の画像を 256000 バイト未満にできません");
    }
    return std::move(encoded->bytes);
}

// Keeps the two outcomes apart: an unreadable bitmap comes back as no value, while conversion
// failures and lack of memory become errors with a text for the user.
std::optional<std::vector<unsigned char>> PreparePictureOrFail(LogonScreenKind kind,
                                                               const std::string& path) {
    try {
        return PreparePicture(kind, path);
    } catch (const ConversionError& error) {
        throw ErrorFor(error);
    } catch (const std::bad_alloc&) {
        throw OutOfResourcesError();
    }
}

// Needs a kind with at least one value, because values.front() is used below; the caller returns
// early for ClassicOnly. The record must be filled before anything is overwritten, since it reads
// the earlier state from the live registry and disk.
void Apply(LogonScreenKind kind, const std::vector<unsigned char>& picture) {
    const std::string ownPicture = OwnPicturePath();
    const std::vector<MachineValue> values = ValuesFor(kind, ownPicture);

    LogonScreenRecord record(true);
    // Without the right to keep a record, the settings cannot be written either.
    if (!record.Exists()) throw WriteFailure(values.front().name);
    // Orvanel's folder has to exist before RecordFile, which may put the kept-aside background in
    // it.
    record.RecordCreatedFolders(CreateFolders(OwnFolder()));
    for (const MachineValue& value : values)
        record.RecordValue(value);
    std::string oemBackground;
    if (kind == LogonScreenKind::OemBackground) {
        oemBackground = OemBackgroundFolder() + "\\backgroundDefault.jpg";
        record.RecordFile(oemBackground, OwnFolder() + "\\backgroundDefault.jpg");
    }

    // The pictures are in place before any setting names them.
    ReplaceFileAtomically(ownPicture, picture);
    // The path is set for the OEM background alone, so the other kinds skip the second copy.
    if (!oemBackground.empty()) {
        record.RecordCreatedFolders(CreateFolders(OemBackgroundFolder()));
        ReplaceFileAtomically(oemBackground, picture);
    }
    for (const MachineValue& value : values) {
        // The 64-bit view keeps a 32-bit process from being redirected to WOW6432Node, where the
        // setting would not be found.
        RegistryHandle key(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY);
        key.OpenKey("\\" + value.key, true);
        key.WriteValue(value.name, value.written);
    }
}

} // namespace

void SetLogonScreenPicture(const std::string& path) {
    const LogonScreenKind kind = LogonScreenKindFor(RunningWindowsVersion());
    if (!path.empty()) {
        // Windows versions with just the classic logon screen have nothing to set here, and the
        // record is not touched.
        if (kind == LogonScreenKind::ClassicOnly) return;
        const std::optional<std::vector<unsigned char>> picture = PreparePictureOrFail(kind, path);
        if (picture) {
            Apply(kind, *picture);
            return;
        }
    }
    // No picture: the logon screen shows again what it showed before Orvanel.
    LogonScreenRecord record(false);
    if (record.Exists()) record.Restore(OwnPicturePath());
}

} // namespace orvanel

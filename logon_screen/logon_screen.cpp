// Applying a picture to the newer logon screens: the pictures, the settings in the 64-bit view,
// and the record of what was there.
#include "logon_screen/logon_screen.h"

#include "logon_screen/bitmap_picture.h"
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen/logon_screen_picture.h"
#include "logon_screen/logon_screen_places.h"
#include "logon_screen/logon_screen_record.h"
#include "logon_screen/logon_screen_removal.h"
#include "picture/jpeg_encoder.h"
#include "picture/picture_kind.h"
#include "platform/errors.h"
#include "platform/file_reading.h"
#include "platform/file_removal.h"
#include "platform/folders.h"
#include "platform/own_folder.h"
#include "platform/registry.h"
#include "platform/replacing_file.h"
#include "platform/windows_version.h"
#include "wallpaper/conversion_errors.h"

#include <windows.h>

#include <string>

namespace orvanel {

namespace {

constexpr char kOemBackgroundName[] = "backgroundDefault.jpg";
constexpr char kLogonColoursKey[] = "\\.DEFAULT\\Control Panel\\Colors";

ScreenSize PrimaryScreen() {
    return ScreenSize{static_cast<std::uint32_t>(::GetSystemMetrics(SM_CXSCREEN)),
                      static_cast<std::uint32_t>(::GetSystemMetrics(SM_CYSCREEN))};
}

// The logon desktop's background colour; black when it is not set or cannot be read.
Rgb LogonBackgroundColour() {
    try {
        RegistryHandle users(HKEY_USERS);
        if (!users.OpenKey(kLogonColoursKey, false)) return Rgb{};
        return BackgroundColourOf(users.ReadString("Background"));
    } catch (const Error&) {
        return Rgb{};
    }
}

// The chosen picture as the logon screens take it: a JPEG's bytes, or a BMP's pixels.
struct ChosenPicture {
    std::optional<FileBytes> jpeg;
    RgbImage bitmap;
};

// The picture at path; none when it names no picture GDI can read (a JPEG has already been read
// by the conversion).
std::optional<ChosenPicture> ReadChosenPicture(const std::string& path) {
    ChosenPicture chosen;
    if (PictureKindOf(path) == PictureKind::Jpeg) {
        chosen.jpeg = ReadWholeFile(path);
        return chosen;
    }
    std::optional<RgbImage> bitmap = ReadBitmapPicture(path);
    if (!bitmap) return std::nullopt;
    chosen.bitmap = std::move(*bitmap);
    return chosen;
}

RgbImage CanvasOf(ChosenPicture chosen, const CanvasLayout& layout) {
    if (chosen.jpeg) return CanvasFromJpeg(std::move(*chosen.jpeg), PrimaryScreen(), layout);
    return CanvasFromImage(chosen.bitmap, PrimaryScreen(), layout);
}

// The picture's bytes as the kind's logon screen takes them, laid out by the options; none when
// the path names no picture.
std::optional<std::vector<unsigned char>>
PreparePicture(LogonScreenKind kind, const std::string& path, const LogonOptions& options) {
    std::optional<ChosenPicture> chosen = ReadChosenPicture(path);
    if (!chosen) return std::nullopt;
    const CanvasLayout layout = CanvasLayoutOf(options, LogonBackgroundColour());
    if (kind != LogonScreenKind::OemBackground) {
        // The lock screen covers the screen itself: a covering picture goes as it is.
        if (layout.fill == CanvasFill::Cover) {
            if (chosen->jpeg)
                return std::vector<unsigned char>(chosen->jpeg->begin(), chosen->jpeg->end());
            return EncodeJpeg(chosen->bitmap, kLockScreenQuality);
        }
        return EncodeJpeg(CanvasOf(std::move(*chosen), layout), kLockScreenQuality);
    }
    std::optional<EncodedPicture> encoded =
        EncodeOemBackground(CanvasOf(std::move(*chosen), layout), kOemBackgroundLimit);
    if (!encoded) {
        throw Error(ErrorKind::LogonPictureSizeError, "ログオン画面の画像を " +
                                                          std::to_string(kOemBackgroundLimit) +
                                                          " バイト未満にできません");
    }
    return std::move(encoded->bytes);
}

std::optional<std::vector<unsigned char>>
PreparePictureOrFail(LogonScreenKind kind, const std::string& path, const LogonOptions& options) {
    return WithConversionErrors([&] { return PreparePicture(kind, path, options); });
}

// The keys above and at path (under HKEY_LOCAL_MACHINE) that do not exist yet.
std::vector<std::string> MissingKeys(const std::string& path) {
    const RegistryHandle machine = MachineKeys();
    std::vector<std::string> missing;
    for (std::string at = path; !at.empty() && !machine.KeyExists("\\" + at);) {
        missing.push_back(at);
        const std::string::size_type end = at.rfind('\\');
        at.erase(end == std::string::npos ? 0 : end);
    }
    return missing;
}

// The folder and the folders above it that do not exist yet.
std::vector<std::string> MissingFolders(const std::string& folder) {
    std::vector<std::string> missing;
    for (std::string at = folder;
         !at.empty() && ::GetFileAttributesA(at.c_str()) == INVALID_FILE_ATTRIBUTES;
         at = ParentFolder(at)) {
        missing.push_back(at);
    }
    return missing;
}

// The names of the resolution pictures in the OEM background folder.
std::vector<std::string> ResolutionPictures() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const FindCloseOnExit search(
        ::FindFirstFileA((OemBackgroundFolder() + "\\background*.jpg").c_str(), &found));
    if (!search) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            IsResolutionPictureName(found.cFileName)) {
            names.emplace_back(found.cFileName);
        }
    } while (::FindNextFileA(search.Get(), &found));
    return names;
}

// Windows 7 shows a picture made for the screen's resolution before the default one: each is
// kept aside in Orvanel's folder, and recorded, before it leaves the OEM background folder.
void SetAsideResolutionPictures(LogonScreenRecord& record) {
    for (const std::string& name : ResolutionPictures()) {
        const std::string path = OemBackgroundFolder() + "\\" + name;
        ReplaceFileAtomically(KeptAsidePath(name), ReadPlainFile(path));
        record.AddToList(kSetAsidePictures, name);
        DeletePlainFile(path);
    }
}

// Keeps the OEM background picture found before Orvanel's aside, unless the record already
// holds the original and the picture there is one Orvanel wrote.
void KeepOemBackgroundAside(LogonScreenRecord& record) {
    const std::string path = OemBackgroundPath();
    if (!record.Text(kReplacedFile).empty()) {
        if (!FileExists(path) || IsOrvanelsOemPicture(record, ReadPlainFile(path))) return;
    }
    record.Forget(kKeptAside);
    if (FileExists(path)) {
        const std::string keptAside = KeptAsidePath(kOemBackgroundName);
        ReplaceFileAtomically(keptAside, ReadPlainFile(path));
        record.SetText(kKeptAside, keptAside);
    }
    record.SetText(kReplacedFile, path);
}

void Apply(LogonScreenKind kind, const std::vector<unsigned char>& picture) {
    const std::string ownFolder = OwnFolder();
    const std::string ownPicture = OwnPicturePath();
    const std::vector<MachineValue> values = LogonScreenValues(kind, ownPicture);

    // A folder someone else made or can change is refused before anything is written.
    const bool ownFolderExists = ::GetFileAttributesA(ownFolder.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (ownFolderExists) CheckOwnFolder(ownFolder);
    LogonScreenRecord record = LogonScreenRecord::Create();
    if (!ownFolderExists) record.AddToList(kCreatedFolders, ownFolder);
    MakeOwnFolder(ownFolder);
    for (const MachineValue& value : values) {
        for (const std::string& key : MissingKeys(value.key)) {
            if (IsCreatableKey(key)) record.AddToList(kCreatedKeys, key);
        }
        record.RecordValue(value);
    }

    if (kind == LogonScreenKind::OemBackground) {
        for (const std::string& folder : MissingFolders(OemBackgroundFolder())) {
            if (IsCreatableFolder(folder)) record.AddToList(kCreatedFolders, folder);
        }
        CreateFolders(OemBackgroundFolder());
        SetAsideResolutionPictures(record);
        KeepOemBackgroundAside(record);
        record.AddWrittenPicture(PictureDigest(picture.data(), picture.size()));
    }
    // The pictures are in place before any setting names them.
    ReplaceFileAtomically(ownPicture, picture);
    if (kind == LogonScreenKind::OemBackground) ReplaceFileAtomically(OemBackgroundPath(), picture);
    for (const MachineValue& value : values) {
        RegistryHandle key = MachineKeys();
        key.OpenKey("\\" + value.key, true);
        key.WriteValue(value.name, value.written);
    }
}

} // namespace

void SetLogonScreenPicture(const std::string& path, const LogonOptions& options) {
    const LogonScreenKind kind = LogonScreenKindFor(RunningWindowsVersion());
    // Orvanel never writes anything for these logon screens, so it never takes anything off.
    if (kind == LogonScreenKind::ClassicOnly) return;
    if (!path.empty()) {
        const std::optional<std::vector<unsigned char>> picture =
            PreparePictureOrFail(kind, path, options);
        if (picture) {
            Apply(kind, *picture);
            return;
        }
    }
    // No picture: the logon screen shows again what it showed before Orvanel.
    RemoveLogonScreenPicture();
}

} // namespace orvanel

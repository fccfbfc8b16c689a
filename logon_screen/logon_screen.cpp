// Applying a picture to the newer logon screens: the pictures, the settings in the 64-bit view,
// and the record of what was there.
#include "logon_screen/logon_screen.h"

#include "logon_screen/bitmap_picture.h"
#include "logon_screen/logon_screen_places.h"
#include "logon_screen/logon_screen_record.h"
#include "logon_screen/logon_screen_removal.h"
#include "logon_screen/side_by_side.h"
#include "picture/jpeg_encoder.h"
#include "picture/picture_kind.h"
#include "platform/errors.h"
#include "platform/file_reading.h"
#include "platform/file_removal.h"
#include "platform/folders.h"
#include "platform/own_folder.h"
#include "platform/registry.h"
#include "platform/replacing_file.h"
#include "platform/ui_texts.h"
#include "platform/windows_version.h"
#include "wallpaper/conversion_errors.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include <windows.h>

#include <stdexcept>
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
// recorded, then kept aside in Orvanel's folder, before it leaves the OEM background folder, so
// that no copy is ever in Orvanel's folder that the record does not name.
void SetAsideResolutionPictures(LogonScreenRecord& record) {
    for (const std::string& name : ResolutionPictures()) {
        const std::string path = OemBackgroundFolder() + "\\" + name;
        record.AddToList(kSetAsidePictures, name);
        ReplaceFileAtomically(KeptAsidePath(name), ReadPlainFile(path));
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

// Whether kind's logon screen shows the OEM background file, which Orvanel writes beside its own.
bool WritesOemBackground(LogonScreenKind kind) {
    switch (kind) {
    case LogonScreenKind::OemBackground: return true;
    case LogonScreenKind::ClassicOnly:
    case LogonScreenKind::LockScreenPolicy:
    case LogonScreenKind::PersonalizationCsp: return false;
    }
    throw std::logic_error("no such logon screen");
}

void ApplyPicture(LogonScreenKind kind, const unsigned char* picture, std::size_t size) {
    const std::string ownFolder = OwnFolder();
    const std::string ownPicture = OwnPicturePath();
    const std::vector<MachineValue> values = LogonScreenValues(kind, ownPicture);
    const bool writesOemBackground = WritesOemBackground(kind);

    // A folder someone else made or can change is refused before anything is written; one an
    // earlier version made, inheriting what the folder above allows, is adopted.
    const std::optional<LogonScreenRecord> earlier = LogonScreenRecord::Open();
    const bool madeByOrvanel = earlier && earlier->MadeOwnFolder();
    const bool ownFolderExists = PathExists(ownFolder);
    if (ownFolderExists) CheckOwnFolder(ownFolder, madeByOrvanel);
    LogonScreenRecord record = LogonScreenRecord::Create();
    if (!ownFolderExists) record.AddToList(kCreatedFolders, ownFolder);
    MakeOwnFolder(ownFolder, madeByOrvanel);
    for (const MachineValue& value : values) {
        for (const std::string& key : MissingKeys(value.key)) {
            if (IsCreatableKey(key)) record.AddToList(kCreatedKeys, key);
        }
        record.RecordValue(value);
    }

    if (writesOemBackground) {
        for (const std::string& folder : MissingFolders(OemBackgroundFolder())) {
            if (IsCreatableFolder(folder)) record.AddToList(kCreatedFolders, folder);
        }
        CreateFolders(OemBackgroundFolder());
        SetAsideResolutionPictures(record);
        KeepOemBackgroundAside(record);
        record.AddWrittenPicture(PictureDigest(picture, size));
    }
    // The pictures are in place before any setting names them.
    ReplacePictureAtomically(ownPicture, picture, size);
    if (writesOemBackground) {
        ReplacePictureAtomically(OemBackgroundPath(), picture, size);
    }
    for (const MachineValue& value : values) {
        RegistryHandle key = MachineKeys();
        // Not checked: when the key does not open, no key is current and the write reports it.
        static_cast<void>(key.OpenKey("\\" + value.key, true));
        key.WriteValue(value.name, value.written);
    }
}

} // namespace

LogonScreenUpdate::LogonScreenUpdate(const std::wstring& path, const LogonOptions& options)
    : kind_(LogonScreenKindFor(RunningWindowsVersion())), path_(path), screen_(PrimaryScreen()) {
    if (kind_ == LogonScreenKind::ClassicOnly || path.empty()) return;
    layout_ = CanvasLayoutOf(options, LogonBackgroundColour());
    if (!IsConvertedToBitmap(PictureKindOf(path))) return;
    // Whether the file itself may go is known only once it is decoded, so the canvas is built
    // all the same.
    canvas_.emplace(screen_.width, screen_.height, layout_);
    canvasRows_.emplace(*canvas_);
    sharing_.rows = &*canvasRows_;
    sharing_.facts = &facts_;
    if (CoversTheScreenItself()) sharing_.bytes = &jpeg_;
}

// The lock screen covers the screen with a picture itself.
bool LogonScreenUpdate::CoversTheScreenItself() const {
    switch (kind_) {
    case LogonScreenKind::OemBackground: return false;
    case LogonScreenKind::ClassicOnly:
    case LogonScreenKind::LockScreenPolicy:
    case LogonScreenKind::PersonalizationCsp: return layout_.fill == CanvasFill::Cover;
    }
    throw std::logic_error("no such logon screen");
}

std::vector<unsigned char> LogonScreenUpdate::EncodedCanvas(const RgbImage& canvas) const {
    switch (kind_) {
    case LogonScreenKind::OemBackground: break;
    case LogonScreenKind::ClassicOnly:
    case LogonScreenKind::LockScreenPolicy:
    case LogonScreenKind::PersonalizationCsp:
        return EncodeJpeg(canvas, kLockScreenQuality, kLockScreenSampling);
    }
    std::optional<EncodedPicture> encoded =
        EncodeOemBackground(canvas, kOemBackgroundLimit, RunSideBySide);
    if (!encoded) {
        throw Error(ErrorKind::LogonPictureSizeError,
                    Text(TextId::LogonPictureTooLarge, {std::to_string(kOemBackgroundLimit)}));
    }
    return std::move(encoded->bytes);
}

// The picture's bytes as the logon screen takes them; none when the path names no picture.
std::optional<std::vector<unsigned char>> LogonScreenUpdate::PreparePicture() {
    if (canvas_) {
        canvasRows_->Finish();
        return EncodedCanvas(canvas_->Take());
    }
    std::optional<RgbImage> bitmap = ReadBitmapPicture(path_);
    if (!bitmap) return std::nullopt;
    if (CoversTheScreenItself())
        return EncodeJpeg(*bitmap, kLockScreenQuality, kLockScreenSampling);
    return EncodedCanvas(LaidOutCanvasOf(*bitmap, screen_.width, screen_.height, layout_));
}

void LogonScreenUpdate::Apply() {
    // Orvanel never writes anything for these logon screens, so it never takes anything off.
    if (kind_ == LogonScreenKind::ClassicOnly) return;
    if (sharing_.bytes) {
        if (!jpeg_.data) throw std::logic_error("the JPEG was not converted");
        if (IsCopiedAsItIs(facts_)) {
            ApplyPicture(kind_, jpeg_.begin(), jpeg_.size);
            return;
        }
    }
    if (!path_.empty()) {
        const std::optional<std::vector<unsigned char>> picture =
            WithConversionErrors([&] { return PreparePicture(); });
        if (picture) {
            ApplyPicture(kind_, picture->data(), picture->size());
            return;
        }
    }
    // No picture: the logon screen shows again what it showed before Orvanel.
    RemoveLogonScreenPicture();
}

} // namespace orvanel

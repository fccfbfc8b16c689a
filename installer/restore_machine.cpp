// The machine as it was before Orvanel, for the package's uninstall.
#include "installer/restore_machine.h"

#include "logon_screen/logon_wallpaper.h"
#include "picture/picture_kind.h"
#include "platform/errors.h"
#include "platform/file_removal.h"
#include "platform/module_path.h"
#include "shell/shell_verb.h"
#include "wallpaper/logon_values.h"

namespace orvanel {

namespace {

// The main window's option controls as it opens (ui/form1_design.cpp), for the read-back.
class ReadBackOptions : public LogonOptionControls {
public:
    LogonOptions options{-1, false, false, "0", "0"};

    void SetDisplayMethod(int index) override { options.displayMethod = index; }
    void SetStretch(bool checked) override { options.stretch = checked; }
    void SetPositionGiven(bool checked) override { options.positionGiven = checked; }
    void SetOriginX(const std::string& text) override { options.originX = text; }
    void SetOriginY(const std::string& text) override { options.originY = text; }
};

void RemoveLogonWallpaper(const std::function<void(const std::string&)>& report) {
    ReadBackOptions controls;
    try {
        ReadLogonOptions(controls);
    } catch (const Error& error) {
        report(error.what());
    }
    ApplyLogonWallpaper("", controls.options);
}

// A file type's key that is missing stays missing.
void RemoveShellVerb() {
    for (const PictureExtension& picture : kPictureExtensions) {
        UnregisterShellVerb(picture.extension, ExtensionKey::OpenExisting);
        if (IsShellVerbRegistered(picture.extension, ExtensionKey::OpenExisting))
            throw Error(ErrorKind::AssociationError,
                        std::string("エクスプローラーのコマンド \"Orvanel\" を ") +
                            picture.extension + " のファイルの種類から削除できません");
    }
}

} // namespace

void RestoreMachine(const std::string& exePath,
                    const std::function<void(const std::string&)>& report) {
    RemoveLogonWallpaper(report);
    RemoveShellVerb();
    for (const char* extension : {".bmp", ".INI"})
        DeletePlainFile(ReplaceExtension(exePath, extension));
}

} // namespace orvanel

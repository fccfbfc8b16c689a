// The English texts, for every user whose interface is not Japanese.
#include "platform/ui_texts.h"

namespace orvanel {

namespace {

// clang-format off
constexpr TextEntry kEnglish[] = {
    {TextId::DesignFontFace, "MS Shell Dlg 2"},
    {TextId::DisplayMethodCaption, "Layout"},
    {TextId::CentreItem, "Center"},
    {TextId::TileItem, "Tile"},
    {TextId::PositionCaption, "Top-&left corner"},
    {TextId::PositionCheck, "Set &position"},
    {TextId::LeftLabel, "L&eft:"},
    {TextId::TopLabel, "T&op:"},
    {TextId::WindowPositionButton, "Use window position"},
    {TextId::StretchCheck, "&Stretch to fit the screen"},
    {TextId::DropLabel, "Drag and drop a picture file here."},
    {TextId::PictureDialogTitle, "Set Logon Wallpaper"},
    {TextId::PictureFilter, "Bitmaps (*.bmp)|*.bmp|JPEG images (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                            "All pictures (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg"},
    {TextId::FileMenu, "&Wallpaper"},
    {TextId::OpenItem, "&Open Picture..."},
    {TextId::OpenHint, "Sets a picture file you choose as the logon wallpaper."},
    {TextId::SameWallpaperItem, "Use &Desktop Wallpaper"},
    {TextId::SameWallpaperHint, "Use Desktop Wallpaper|Sets your desktop wallpaper as the logon wallpaper."},
    {TextId::NoWallpaperItem, "&No Wallpaper"},
    {TextId::NoWallpaperHint, "Removes the logon wallpaper."},
    {TextId::ExitItem, "E&xit"},
    {TextId::ExitHint, "Quits Orvanel."},
    {TextId::OptionMenu, "&Options"},
    {TextId::StatusBarItem, "&Status Bar"},
    {TextId::StatusBarItemHint, "Status Bar|Shows or hides the status bar."},
    {TextId::LinkItem, "Add to &Explorer Menu"},
    {TextId::LinkHint, "Add to Explorer Menu|Adds or removes Orvanel on the menu of bmp, jpg and jpeg files."},
    {TextId::HelpMenu, "&Help"},
    {TextId::HelpTopicsItem, "&Help Topics"},
    {TextId::HelpTopicsHint, "Shows the help contents."},
    {TextId::HomePageItem, "Author's H&ome Page..."},
    {TextId::HomePageHint, "Opens the author's home page on Xarbel."},
    {TextId::AboutItem, "&About Orvanel..."},
    {TextId::AboutHint, "Shows the program's version and copyright."},
    {TextId::WindowHint, "|Press F1 for help."},
    {TextId::DisplayMethodHint, "|Chooses how the picture is laid out."},
    {TextId::PositionHint, "|Sets where the picture's top-left corner goes."},
    {TextId::PositionCheckHint, "|Check to place the picture's top-left corner yourself."},
    {TextId::LeftLabelHint, "|Sets the picture's left position."},
    {TextId::LeftEditHint, "|Sets the picture's left position (0 is the left edge)."},
    {TextId::TopLabelHint, "|Sets the picture's top position."},
    {TextId::TopEditHint, "|Sets the picture's top position (0 is the top edge)."},
    {TextId::WindowPositionHint, "|Fills in the top-left position of this window."},
    {TextId::StretchHint, "|With Center chosen, check to scale the picture to the screen."},
    {TextId::StatusBarHint, "|Status bar: shows hints."},
    {TextId::AboutCaption, "About Orvanel"},
    {TextId::AboutComments, "Sets the logon wallpaper."},
    {TextId::ErrorCaption, "Error"},
    {TextId::LastResortCaption, "Application Error"},
    {TextId::LastResortOrigin, "%1 occurred in module %2 at %3."},
    {TextId::CannotOpenFile, "Cannot open file \"%1\". %2"},
    {TextId::CannotCreateFile, "Cannot create file \"%1\". %2"},
    {TextId::CannotDeleteFile, "Cannot delete file \"%1\". %2"},
    {TextId::CannotRemoveFolder, "Cannot remove folder \"%1\". %2"},
    {TextId::FolderOthersCanChange, "The folder \"%1\" cannot be used because users other than Administrators and SYSTEM can change it"},
    {TextId::FolderNotPlain, "The folder \"%1\" cannot be used because it is a link or not a folder"},
    {TextId::StreamWriteError, "Stream write error"},
    {TextId::StreamOutOfMemory, "Out of memory while expanding memory stream"},
    {TextId::NoCommonAppDataFolder, "There is no common application data folder"},
    {TextId::CannotWriteSettings, "Cannot write to %1"},
    {TextId::ValueNotSet, "The value '%1' could not be set"},
    {TextId::ValueNotDeleted, "The value '%1' could not be deleted"},
    {TextId::ValueNotRead, "The value '%1' could not be read"},
    {TextId::ValueOfWrongType, "The value '%1' has an invalid data type"},
    {TextId::PercentInProgramPath, "The program's path \"%1\" contains %, so picture files cannot be associated with it"},
    {TextId::VerbNotRemoved, "Cannot remove the Explorer command \"Orvanel\" from the %1 file type"},
    {TextId::OutOfSystemResources, "Out of system resources"},
    {TextId::JpegError, "JPEG error #%1"},
    {TextId::LogonPictureTooLarge, "Cannot make the logon screen's picture smaller than %1 bytes"},
    {TextId::LockBusy, "Another Orvanel has been changing the logon screen for %1 seconds, so this change could not start"},
    {TextId::LockNotCreated, "Cannot create the lock for changing the logon screen"},
    {TextId::LockNotOpened, "Cannot open the lock \"%1\" for changing the logon screen"},
    {TextId::KeyIsLink, "The key \"%1\" cannot be used because it is a link"},
    {TextId::KeyOthersCanChange, "The key \"%1\" cannot be used because users other than Administrators and SYSTEM can change it"},
};
// clang-format on
static_assert(HoldsEveryTextInOrder(kEnglish), "the English table lacks a text or is out of order");

} // namespace

const char* EnglishText(TextId id) {
    return kEnglish[static_cast<std::size_t>(id)].text;
}

} // namespace orvanel

// The program's texts by name, one table per language (platform/ui_texts_<language>.cpp).
#pragma once

#include "platform/ui_language.h"

#include <cstddef>
#include <initializer_list>
#include <string>

namespace orvanel {

// Every text the user reads. A text with inserts marks them %1 to %9; a "%" before anything
// else is the character itself. A new text is added here and to every table, in this order.
enum class TextId {
    // The face of the forms' design font, which suits the language's texts.
    DesignFontFace,
    // The main window.
    DisplayMethodCaption,
    CentreItem,
    TileItem,
    PositionCaption,
    PositionCheck,
    LeftLabel,
    TopLabel,
    WindowPositionButton,
    StretchCheck,
    DropLabel,
    PictureDialogTitle,
    PictureFilter,
    // The menus: captions and hints.
    FileMenu,
    OpenItem,
    OpenHint,
    SameWallpaperItem,
    SameWallpaperHint,
    NoWallpaperItem,
    NoWallpaperHint,
    ExitItem,
    ExitHint,
    OptionMenu,
    StatusBarItem,
    StatusBarItemHint,
    LinkItem,
    LinkHint,
    HelpMenu,
    HelpTopicsItem,
    HelpTopicsHint,
    HomePageItem,
    HomePageHint,
    AboutItem,
    AboutHint,
    // The hints of the window and its controls.
    WindowHint,
    DisplayMethodHint,
    PositionHint,
    PositionCheckHint,
    LeftLabelHint,
    LeftEditHint,
    TopLabelHint,
    TopEditHint,
    WindowPositionHint,
    StretchHint,
    StatusBarHint,
    // The version dialog.
    AboutCaption,
    AboutComments,
    // Boxes.
    ErrorCaption,
    LastResortCaption,
    LastResortOrigin, // %1 the error's kind, %2 the module, %3 the address
    // Errors.
    CannotOpenFile,        // %1 the full path, %2 the system's reason
    CannotCreateFile,      // %1 the full path, %2 the system's reason
    CannotDeleteFile,      // %1 the full path, %2 the system's reason
    CannotRemoveFolder,    // %1 the full path, %2 the system's reason
    FolderOthersCanChange, // %1 the full path
    FolderNotPlain,        // %1 the full path
    StreamWriteError,
    StreamOutOfMemory,
    NoCommonAppDataFolder,
    CannotWriteSettings,  // %1 the settings file's path
    ValueNotSet,          // %1 the value's name
    ValueNotDeleted,      // %1 the value's name
    ValueNotRead,         // %1 the value's name
    ValueOfWrongType,     // %1 the value's name
    PercentInProgramPath, // %1 the program's path
    VerbNotRemoved,       // %1 the extension
    OutOfSystemResources,
    JpegError,            // %1 libjpeg's message code
    LogonPictureTooLarge, // %1 the largest size in bytes
    LockBusy,             // %1 the seconds waited
    LockNotCreated,
    LockNotOpened,      // %1 the lock's name
    KeyIsLink,          // %1 the key's path
    KeyOthersCanChange, // %1 the key's path
};

constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::KeyOthersCanChange) + 1;

// One entry of a language's table.
struct TextEntry {
    TextId id;
    const char* text;
};

// Whether a table holds every text once, in the order of TextId: each table's static_assert.
template <std::size_t N> constexpr bool HoldsEveryTextInOrder(const TextEntry (&table)[N]) {
    if (N != kTextCount) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].id) != i || table[i].text == nullptr) return false;
    }
    return true;
}

// The tables: each text as its language's table holds it, in Shift-JIS as the build compiles it.
const char* JapaneseText(TextId id);
const char* EnglishText(TextId id);
const char* LanguageText(UiLanguage language, TextId id);
// pattern with %1 to %9 replaced by the inserts (a missing one by nothing).
std::string WithInserts(const std::string& pattern, std::initializer_list<std::string> inserts);

// The text in the user's language, in the program's text code page (platform/text_code_page.h).
const std::string& Text(TextId id);
// The same with its inserts, each already in the text code page.
std::string Text(TextId id, std::initializer_list<std::string> inserts);

} // namespace orvanel

// Names of the program's resources, shared by resources.rc and the code that loads them.
#pragma once

// Resource names: bare words in resources.rc (where a quoted name would run into the file name
// before it), strings for the code.
#ifdef RC_INVOKED
#define ORVANEL_MAIN_ICON MAINICON
#define ORVANEL_PROGRAM_ICON_BITMAP PROGRAMICON
#define ORVANEL_MENU_IMAGES MENUIMAGES
#else
// Program icon: one 32 x 32 image in 16 colours; the window class icon.
#define ORVANEL_MAIN_ICON "MAINICON"
// The version dialog's picture: 64 x 56 bitmap in 16 colours on a silver background.
#define ORVANEL_PROGRAM_ICON_BITMAP "PROGRAMICON"
// The menu images: 16 x 16 pictures side by side in one bitmap; magenta pixels are transparent.
#define ORVANEL_MENU_IMAGES "MENUIMAGES"
#endif
// The copyright notice of the version resource and the version dialog.
#define ORVANEL_COPYRIGHT "Copyright (C) 2026 Orvanel"

#ifndef RC_INVOKED
#include <windows.h>

namespace orvanel {

constexpr int kMenuImageSize = 16;
constexpr COLORREF kMenuImageTransparentColour = RGB(255, 0, 255);

// Position of each picture in the menu images.
enum MenuImage {
    kOpenDoorImage,
    kQuestionMarkImage,
    kInformationSheetImage,
    kLandscapeImage,
    kPictureInWindowImage,
    kRedCrossImage,
    kGlobeImage,
    kMenuImageCount
};

} // namespace orvanel
#endif

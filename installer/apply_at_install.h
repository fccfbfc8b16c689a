// The package's custom action ApplyPicture: the picture that PICTURE names applied at install
// time, laid out as LAYOUT says, by the apply the command line runs.
#pragma once

#include "installer/picture_at_install.h"

#include <windows.h>

#include <msi.h>

#include <functional>
#include <string>

namespace orvanel {

// Applies picture.picture as Orvanel.exe in picture.installFolder does from its command line,
// with the options read back from the logon key and laid out as picture.layout says (a value
// that cannot be read is told to report). Raises the apply's error, which leaves nothing applied.
void ApplyPictureAtInstall(const PictureAtInstall& picture,
                           const std::function<void(const std::string&)>& report);

// ApplyPictureAtInstall for the CustomActionData "[INSTALLDIR]|[PICTURE]|[LAYOUT]". ERROR_SUCCESS
// when it is applied. Otherwise the error's text goes to the installer's log (and, with a user
// interface, its box) and ERROR_INSTALL_FAILURE ends the install with 1603. Nothing raises out
// of it.
UINT RunApplyPicture(MSIHANDLE install) noexcept;

} // namespace orvanel

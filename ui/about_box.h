// The version dialog: the program's picture, name, version, copyright line and description.
#pragma once

#include "forms/button_controls.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/panel.h"
#include "forms/text_controls.h"

namespace orvanel {

class TAboutBox : public Form {
public:
    // Creates the dialog, hidden, centred on the screen, with owner as its owner window.
    explicit TAboutBox(Form& owner);

    // ShowModal (Form) shows it: Enter or OKButton gives IDOK, the close box IDCANCEL.

protected:
    void CreateControls() override;

private:
    Panel Panel1;
    Image ProgramIcon;
    Label ProductName;
    Label Version;
    Label Copyright;
    Label Comments;
    Button OKButton;
};

} // namespace orvanel

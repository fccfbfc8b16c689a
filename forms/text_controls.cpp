// Text controls.
#include "forms/text_controls.h"

namespace orvanel {

// Both controls are standard Windows classes made through CreateChild, differing in class name and
// styles.
void Label::Create(Form& form, HWND parent, const std::string& caption, const Bounds& bounds,
                   bool wordWrap) {
    CreateChild(form, parent, "STATIC", caption, wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP, 0, bounds);
}

void Edit::Create(Form& form, HWND parent, const std::string& text, const Bounds& bounds) {
    // Without ES_AUTOHSCROLL, typing would stop at the box's width.
    CreateChild(form, parent, "EDIT", text, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                bounds);
}

} // namespace orvanel

// A panel: a plain container with bevelled edges; the controls created inside it report to the
// form.
#pragma once

#include "forms/control.h"

namespace orvanel {

class Panel : public Control {
public:
    // edges: the DrawEdge bevels, e.g. BDR_SUNKENOUTER | BDR_RAISEDINNER. The panel's face has
    // the colour of its parent's background.
    void Create(Form& form, HWND parent, const Bounds& bounds, UINT edges);
};

} // namespace orvanel

// A picture control that shows its bitmap stretched over the whole control.
#pragma once

#include "forms/control.h"
#include "platform/handles.h"

namespace orvanel {

class Image : public Control {
public:
    Image() = default;
    ~Image() override;

    void Create(Form& form, HWND parent, const Bounds& bounds);
    // Takes the bitmap over and shows it; an empty one leaves the control blank.
    void SetBitmap(DeleteBitmapOnExit bitmap);

private:
    DeleteBitmapOnExit bitmap_;
};

} // namespace orvanel

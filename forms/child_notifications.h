// The one forwarding of child controls' notifications from their container to the form.
#pragma once

#include <windows.h>

namespace orvanel {

// A container (a panel, a group box) got a message its child controls send their parent: their
// commands and notifications, and the colours and drawing they ask for. Sends it on to the form
// the container is in, whose routing hands it to the control; result is the form's answer.
// False for any other message.
bool PassChildMessageToForm(HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result);

} // namespace orvanel

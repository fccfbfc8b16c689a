// The one forwarding of child controls' notifications from their container to the form.
#include "forms/child_notifications.h"

namespace orvanel {

bool PassChildMessageToForm(HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        result = ::SendMessageW(::GetAncestor(container, GA_ROOT), message, wParam, lParam);
        return true;
    }
    return false;
}

} // namespace orvanel

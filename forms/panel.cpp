// A panel with bevelled edges that passes its children's notifications on to the form.
#include "forms/panel.h"

#include "forms/child_notifications.h"
#include "forms/window_class.h"

namespace orvanel {

namespace {

// Each panel window keeps its DrawEdge flags in its own extra bytes, so one window procedure
// serves them all: messages are offered to the form first, and painting reads the flags back.
constexpr char kPanelClass[] = "TPanel";
constexpr int kEdgesSlot = 0;

void PaintPanel(HWND window, HDC dc) {
    RECT face = {};
    ::GetClientRect(window, &face);
    FillWithParentBackground(window, dc, face);
    const auto edges = static_cast<UINT>(::GetWindowLongPtrA(window, kEdgesSlot));
    // Extra bytes start at zero, so a paint before Create stores the flags draws only the
    // background. BDR_SUNKENOUTER | BDR_RAISEDINNER arrives here as 2 | 4 = 6.
    if (edges != 0) ::DrawEdge(dc, &face, edges, BF_RECT);
}

// Painting fills the whole face.
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT passed = 0;
    // Comes first because a passed message must return the form's result, not the default one.
    if (PassChildMessageToForm(window, message, wParam, lParam, passed)) return passed;
    return SelfPaintingWindowProc(window, message, wParam, lParam, PaintPanel);
}

} // namespace

void Panel::Create(Form& form, HWND parent, const Bounds& bounds, UINT edges) {
    RegisterWindowClassOnce(::GetModuleHandleA(nullptr),
                            WindowClass{kPanelClass, PanelProc, sizeof(LONG_PTR)});
    CreateChild(form, parent, kPanelClass, std::string(), WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
                bounds);
    ::SetWindowLongPtrA(handle_, kEdgesSlot, static_cast<LONG_PTR>(edges));
    ::InvalidateRect(handle_, nullptr, TRUE);
}

} // namespace orvanel

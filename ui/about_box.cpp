// The version dialog's design.
#include "ui/about_box.h"

#include "forms/design_scale.h"
#include "platform/handles.h"
#include "platform/ui_texts.h"
#include "ui/form_look.h"
#include "ui/resource_ids.h"

#include "orvanel_version.h"

namespace orvanel {

namespace {

// Both styles serve twice, for creating the dialog and for working out its frame in
// CentredOnScreen; they must be the same there, or the client area comes out the wrong size.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;
constexpr int kClientWidth = 239;
constexpr int kClientHeight = 167;

// Outer bounds of a window with this client area, centred on the screen.
RECT CentredOnScreen(int clientWidth, int clientHeight) {
    RECT outer = {0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&outer, kDialogStyle, FALSE, kDialogExStyle);
    // The frame pushes left and top below zero, so the size is a difference. With borders of 3 and
    // a caption of 25, a 239 x 167 client area gives {-3, -28, 242, 170}, which is 245 x 198; on a
    // 1024 x 768 screen it starts at 389, 285.
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{left, top, left + width, top + height};
}

// Widens a one-line label whose font draws its text wider than designed (a substitute for the
// design font may be wider), so that none of the text is cut off.
void GrowToFitText(const Label& label) {
    HWND window = label.Handle();
    const std::string text = label.Text();
    ReleaseDCOnExit dc(window);
    RECT needed = {0, 0, 0, 0};
    {
        // A fresh device context has the system font selected, so the label's own font must go in
        // before measuring. The inner block puts the old font back before the context is released.
        RestoreSelectionOnExit font(
            dc.Get(), reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)));
        ::DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &needed,
                    DT_CALCRECT | DT_SINGLELINE);
    }
    RECT bounds = {};
    ::GetWindowRect(window, &bounds);
    // Labels only ever grow, and only to the right: position and height stay.
    if (needed.right <= bounds.right - bounds.left) return;
    ::SetWindowPos(window, nullptr, 0, 0, needed.right, bounds.bottom - bounds.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TAboutBox::TAboutBox(Form& owner) {
    CreateForm("TAboutBox", Text(TextId::AboutCaption), kDialogStyle, kDialogExStyle,
               Bounds{0, 0, kClientWidth, kClientHeight}, owner.Handle(), nullptr, kProgramLook);
    SetBoundsOnScreen(CentredOnScreen(Scaled(kClientWidth), Scaled(kClientHeight)));
}

void TAboutBox::CreateControls() {
    Panel1.Create(*this, Handle(), Bounds{8, 8, 223, 129}, BDR_SUNKENOUTER | BDR_RAISEDINNER);
    ProgramIcon.Create(*this, Panel1.Handle(), Bounds{8, 8, 65, 57});
    ProgramIcon.SetBitmap(DeleteBitmapOnExit(
        static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), ORVANEL_PROGRAM_ICON_BITMAP,
                                          IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))));
    ProductName.Create(*this, Panel1.Handle(), "Orvanel.EXE", Bounds{88, 16, 125, 12});
    Version.Create(*this, Panel1.Handle(), "Version " ORVANEL_VERSION, Bounds{88, 40, 65, 12});
    Copyright.Create(*this, Panel1.Handle(), ORVANEL_COPYRIGHT, Bounds{8, 80, 185, 12});
    Comments.Create(*this, Panel1.Handle(), Text(TextId::AboutComments), Bounds{8, 104, 176, 12},
                    true);
    // The version label keeps its designed width in the design's Japanese font; the English
    // font draws "Version 1.1.0" a few pixels wider, and the label widens to show it whole.
    for (const Label* oneLine : {&ProductName, &Copyright})
        GrowToFitText(*oneLine);
    if (UserUiLanguage() != UiLanguage::Japanese) GrowToFitText(Version);
    OKButton.Create(*this, Handle(), "OK", Bounds{79, 140, 75, 25}, true);
    OKButton.modalResult = IDOK;
}

} // namespace orvanel

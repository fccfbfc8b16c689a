// The Option menu's verb item of a running Orvanel.exe, and the verb's command.
#include "support/verb_item.h"

#include "support/registry_snapshot.h"
#include "ui/form1.h"

namespace orvanel::test {

namespace {

// The command id of the Option menu's verb item, as this build's main window numbers it.
UINT VerbItemId() {
    orvanel::TForm1 window({"Orvanel.exe"});
    window.Create();
    return ::GetMenuItemID(::GetSubMenu(::GetMenu(window.Handle()), 1), 1);
}

} // namespace

void ChooseVerbItem(HWND window) {
    static const UINT verbItem = VerbItemId();
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(verbItem, 0), 0);
}

std::string VerbCommand(const std::string& type) {
    return StringValue(HKEY_CLASSES_ROOT, type + "\\shell\\Orvanel\\command", "");
}

} // namespace orvanel::test

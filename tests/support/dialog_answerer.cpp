// Finds a dialog box from a thread of its own and answers it.
#include "support/dialog_answerer.h"

namespace orvanel::test {

namespace {

// Reads what a dialog shows and then presses its button, all on the watcher's thread. Answer fills
// the fields before it posts the click, because the box may be gone soon afterwards. A test calls
// WaitAnswered first and reads the fields once that has returned true.
constexpr int kMessageTextId = 0xFFFF;
constexpr int kMessageIconId = 0x0440;

} // namespace

DialogAnswerer::DialogAnswerer(std::string caption, int buttonId, DWORD processId)
    : buttonId_(buttonId),
      watcher_(
          "#32770", std::move(caption), [this](HWND box) { Answer(box); }, processId) {}

void DialogAnswerer::Answer(HWND box) {
    char text[4096] = {};
    ::GetDlgItemTextA(box, kMessageTextId, text, sizeof text);
    text_ = text;
    hadIcon_ = ::GetDlgItem(box, kMessageIconId) != nullptr;
    ::GetWindowThreadProcessId(box, &processId_);
    owner_ = ::GetWindow(box, GW_OWNER);
    // Null when the box has no such button; the command is posted all the same.
    HWND button = ::GetDlgItem(box, buttonId_);
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId_, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

bool DialogAnswerer::WaitAnswered(DWORD timeoutMilliseconds) {
    return WaitUntil([this] { return watcher_.Done(); }, timeoutMilliseconds);
}

} // namespace orvanel::test

// Which hint the status bar shows for the place under the mouse.
#include "forms/hint_map.h"

#include "forms/hint_text.h"
#include "platform/text_code_page.h"

namespace orvanel {

std::string HintMap::LongHintAt(HWND root, POINT screenPoint) const {
    HWND deepest = root;
    for (;;) {
        POINT client = screenPoint;
        ::ScreenToClient(deepest, &client);
        HWND child = ::ChildWindowFromPointEx(deepest, client, CWP_SKIPINVISIBLE);
        if (!child || child == deepest) break;
        deepest = child;
    }
    for (HWND window = deepest; window; window = window == root ? nullptr : ::GetParent(window)) {
        const auto hint = hints_.find(window);
        if (hint != hints_.end()) return LongHintPart(hint->second, IsTextLeadByte);
    }
    return std::string();
}

} // namespace orvanel

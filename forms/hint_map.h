// Which hint the status bar shows for the place under the mouse.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace orvanel {

class HintMap {
public:
    void Set(HWND window, std::string hint) { hints_[window] = std::move(hint); }
    // The long part of the hint of the control under the screen point (disabled ones too), or of
    // its nearest parent with a hint, up to root; empty when none has one.
    std::string LongHintAt(HWND root, POINT screenPoint) const;

private:
    std::map<HWND, std::string> hints_;
};

} // namespace orvanel

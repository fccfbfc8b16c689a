// A rectangle as its top-left corner and its size; no operating-system calls.
#pragma once

namespace orvanel {

// A window's place in the 96-dpi design, the window bounds the settings file keeps, a picture's
// place in a preview box: left, top, width and height.
struct Bounds {
    int left;
    int top;
    int width;
    int height;
};

} // namespace orvanel

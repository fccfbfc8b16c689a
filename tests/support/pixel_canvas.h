// A 32-bit memory bitmap that tests draw into (or let a window print itself into) and read back.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <optional>

namespace orvanel::test {

class PixelCanvas {
public:
    // width x height pixels, filled with fill.
    PixelCanvas(int width, int height, COLORREF fill = RGB(1, 2, 3));
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC Dc() const { return dc_.Get(); }
    COLORREF At(int x, int y) const;
    // Lets window paint its client area into the canvas (WM_PRINTCLIENT).
    void PrintClient(HWND window);

private:
    int width_;
    int height_;
    DeleteDCOnExit dc_;
    DeleteBitmapOnExit bitmap_;
    // Ends before the bitmap and the context do.
    std::optional<RestoreSelectionOnExit> selection_;
    const unsigned char* bits_ = nullptr;
};

} // namespace orvanel::test

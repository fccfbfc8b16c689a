// The picture an open dialog previews: a BMP or JPEG file loaded into a bitmap, or nothing.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <string>

namespace orvanel {

class PicturePreview {
public:
    // Loads a ".bmp", ".jpg" or ".jpeg" file (by its extension, in any case). A file of another
    // kind, or one that cannot be read or decoded, leaves the preview empty; nothing is
    // reported. Returns whether a picture was loaded.
    bool Load(const std::wstring& path);
    void Clear();

    bool Empty() const { return !bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // " (<width>x<height>)", or the empty text when there is no picture.
    std::string SizeText() const;
    // Draws a sunken frame around box, fills its inside with the window colour and draws the
    // picture there, shrunk to fit and centred.
    void Draw(HDC dc, const RECT& box) const;

private:
    DeleteBitmapOnExit bitmap_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace orvanel

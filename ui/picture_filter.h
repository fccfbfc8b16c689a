// The file-type list of the picture dialog, in the "Name|*.ext" form of the dialog's filter.
#pragma once

namespace orvanel {

// Bitmaps, JPEG files, then every picture the program takes; the bitmaps are shown first.
inline constexpr char kPictureFilter[] =
    "ビットマップ (*.bmp)|*.bmp|JPEG イメージファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
    "画像ファイル (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg";

} // namespace orvanel

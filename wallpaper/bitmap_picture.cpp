// A BMP file through LoadImage (LR_CREATEDIBSECTION) and GetDIBits at 24 bits, top row first.
#include "wallpaper/bitmap_picture.h"

#include "platform/handles.h"
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include <windows.h>

#include <cstdlib>

namespace orvanel {

// Loads a bitmap file through GDI and returns its pixels as red, green, blue rows from the top
// down. GDI converts whatever depth the file has to 24 bits, so callers see one layout. A file
// that cannot be loaded gives no picture, while a failed read-back of the pixels throws.
std::optional<RgbImage> ReadBitmapPicture(const std::string& path) {
    const DeleteBitmapOnExit bitmap(static_cast<HBITMAP>(::LoadImageA(
        nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    DIBSECTION section{};
    if (!bitmap || ::GetObjectA(bitmap.Get(), sizeof section, &section) == 0 ||
        section.dsBm.bmWidth <= 0 || section.dsBm.bmHeight == 0) {
        return std::nullopt;
    }
    RgbImage picture;
    picture.width = static_cast<std::uint32_t>(section.dsBm.bmWidth);
    picture.height = static_cast<std::uint32_t>(std::abs(section.dsBm.bmHeight));
    // GDI pads rows to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const std::size_t stride = (std::size_t{picture.width} * 3 + 3) & ~std::size_t{3};
    std::vector<unsigned char> rows(stride * picture.height);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = static_cast<LONG>(picture.width);
    // A negative height asks GDI for the top row first, so the rows can be copied in order without
    // flipping.
    format.bmiHeader.biHeight = -static_cast<LONG>(picture.height);
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;
    const ReleaseDCOnExit screen(nullptr);
    if (::GetDIBits(screen.Get(), bitmap.Get(), 0, picture.height, rows.data(), &format,
                    DIB_RGB_COLORS) != static_cast<int>(picture.height)) {
        throw OutOfResourcesError();
    }
    picture.pixels.resize(std::size_t{picture.width} * picture.height * 3);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const unsigned char* from = rows.data() + y * stride;
        unsigned char* to = picture.Row(y);
        for (std::uint32_t x = 0; x < picture.width; ++x, from += 3, to += 3) {
            // GDI stores blue first, so the outer two bytes of the pixel change places.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return picture;
}

} // namespace orvanel

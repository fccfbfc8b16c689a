// Loading a BMP or JPEG file for a preview through the same reading and checks as the apply,
// and drawing it shrunk to fit.
#include "ui/picture_preview.h"

#include "logon_screen/bitmap_picture.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_kind.h"
#include "picture/upright_image.h"
#include "platform/file_reading.h"
#include "ui/picture_fit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

// A 24-bit top-down DIB section of width x height pixels, and where its rows are; empty when
// it is too large or cannot be made.
struct PreviewSection {
    DeleteBitmapOnExit bitmap;
    unsigned char* bits = nullptr;
    std::uint64_t stride = 0;
};

PreviewSection MakeSection(std::uint32_t width, std::uint32_t height) {
    PreviewSection section;
    section.stride = (static_cast<std::uint64_t>(width) * 3 + 3) & ~std::uint64_t{3};
    if (width == 0 || height == 0 ||
        section.stride * height > std::numeric_limits<std::int32_t>::max()) {
        return section;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    section.bitmap.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section.bitmap || !bits) return PreviewSection();
    section.bits = static_cast<unsigned char*>(bits);
    return section;
}

// The JPEG decoded by the codec (with its limits, the 500-scan one too) into a section, upright
// as its Exif Orientation says.
DeleteBitmapOnExit DecodeJpegFile(const std::wstring& path) {
    FileBytes bytes = ReadWholeFile(path);
    if (bytes.size == 0) return {};
    JpegDecoder decoder(std::move(bytes));
    const std::uint32_t width = decoder.Width();
    const std::uint32_t height = decoder.Height();
    const PictureTurn turn = TurnOf(decoder.Orientation());
    const TurnedSize upright = UprightSize(turn, width, height);
    PreviewSection section = MakeSection(upright.width, upright.height);
    if (!section.bits) return {};
    decoder.Start(DecodedPixels::Bgr);
    std::vector<unsigned char> stored(IsTurned(turn) ? std::size_t{width} * 3 : 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        if (!IsTurned(turn)) {
            unsigned char* target = section.bits + y * section.stride;
            decoder.ReadBgrRows(&target, 1);
            continue;
        }
        unsigned char* row = stored.data();
        decoder.ReadBgrRows(&row, 1);
        for (std::uint32_t x = 0; x < width; ++x) {
            const PixelPlace at = UprightPlaceOf(turn, x, y, width, height);
            std::copy_n(row + std::size_t{x} * 3, 3,
                        section.bits + at.y * section.stride + at.x * 3);
        }
    }
    decoder.Finish();
    ::GdiFlush();
    return std::move(section.bitmap);
}

// The BMP read as the apply reads it (the whole file, its headers and sizes checked before GDI
// sees its pixels from memory), in a section.
DeleteBitmapOnExit ReadBmpFile(const std::wstring& path) {
    const std::optional<RgbImage> picture = ReadBitmapPicture(path);
    if (!picture) return {};
    PreviewSection section = MakeSection(picture->width, picture->height);
    if (!section.bits) return {};
    for (std::uint32_t y = 0; y < picture->height; ++y) {
        const unsigned char* rgb = picture->Row(y);
        unsigned char* bgr = section.bits + y * section.stride;
        for (std::uint32_t x = 0; x < picture->width; ++x, rgb += 3, bgr += 3) {
            bgr[0] = rgb[2];
            bgr[1] = rgb[1];
            bgr[2] = rgb[0];
        }
    }
    ::GdiFlush();
    return std::move(section.bitmap);
}

} // namespace

bool PicturePreview::Load(const std::wstring& path) {
    Clear();
    try {
        DeleteBitmapOnExit bitmap;
        switch (PictureKindOf(path)) {
        case PictureKind::Bitmap: bitmap = ReadBmpFile(path); break;
        case PictureKind::Jpeg: bitmap = DecodeJpegFile(path); break;
        case PictureKind::None: break;
        }
        BITMAP size = {};
        if (!bitmap || !::GetObjectA(bitmap.Get(), sizeof size, &size)) return false;
        bitmap_ = std::move(bitmap);
        width_ = size.bmWidth;
        height_ = size.bmHeight < 0 ? -size.bmHeight : size.bmHeight;
        return true;
    } catch (const std::exception&) {
        // A picture that cannot be decoded, or is too large to hold, is simply not previewed.
        return false;
    }
}

void PicturePreview::Clear() {
    bitmap_.Reset();
    width_ = 0;
    height_ = 0;
}

std::string PicturePreview::SizeText() const {
    if (Empty()) return std::string();
    char text[32];
    // The longest text two 32-bit ints can give is 26 characters, which fits with its terminator.
    std::snprintf(text, sizeof text, " (%dx%d)", width_, height_);
    return text;
}

void PicturePreview::Draw(HDC dc, const RECT& box) const {
    RECT inside = box;
    ::DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    ::FillRect(dc, &inside, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (Empty()) return;
    const Bounds place =
        FitPicture(width_, height_, inside.right - inside.left, inside.bottom - inside.top);
    DeleteDCOnExit source(::CreateCompatibleDC(dc));
    const RestoreSelectionOnExit selected(source.Get(), bitmap_.Get());
    const int previousMode = ::SetStretchBltMode(dc, HALFTONE);
    POINT previousOrigin;
    ::SetBrushOrgEx(dc, 0, 0, &previousOrigin);
    ::StretchBlt(dc, inside.left + place.left, inside.top + place.top, place.width, place.height,
                 source.Get(), 0, 0, width_, height_, SRCCOPY);
    ::SetBrushOrgEx(dc, previousOrigin.x, previousOrigin.y, nullptr);
    ::SetStretchBltMode(dc, previousMode);
}

} // namespace orvanel

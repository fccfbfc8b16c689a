// Loading a BMP or JPEG file for a preview, and drawing it shrunk to fit.
#include "ui/picture_preview.h"

#include "picture/jpeg_decoder.h"
#include "picture/picture_kind.h"
#include "platform/file_reading.h"
#include "ui/picture_fit.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>

namespace orvanel {

namespace {

// A 24-bit top-down DIB section of the JPEG; empty when it cannot be decoded or held.
DeleteBitmapOnExit DecodeJpegFile(const std::wstring& path) {
    FileBytes bytes = ReadWholeFile(path);
    if (bytes.size == 0) return {};
    JpegDecoder decoder(std::move(bytes));
    const std::uint32_t width = decoder.Width();
    const std::uint32_t height = decoder.Height();
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) & ~std::uint64_t{3};
    if (width == 0 || height == 0 || stride * height > std::numeric_limits<std::int32_t>::max()) {
        return {};
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    DeleteBitmapOnExit bitmap(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return {};

    decoder.Start(DecodedPixels::Bgr);
    for (std::uint32_t row = 0; row < height; ++row) {
        unsigned char* target = static_cast<unsigned char*>(bits) + row * stride;
        decoder.ReadBgrRows(&target, 1);
    }
    decoder.Finish();
    ::GdiFlush();
    return bitmap;
}

DeleteBitmapOnExit LoadBmpFile(const std::wstring& path) {
    return DeleteBitmapOnExit(static_cast<HBITMAP>(::LoadImageW(
        nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
}

} // namespace

bool PicturePreview::Load(const std::wstring& path) {
    Clear();
    try {
        DeleteBitmapOnExit bitmap;
        switch (PictureKindOf(path)) {
        case PictureKind::Bitmap: bitmap = LoadBmpFile(path); break;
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
    std::snprintf(text, sizeof text, " (%dx%d)", width_, height_);
    return text;
}

void PicturePreview::Draw(HDC dc, const RECT& box) const {
    RECT inside = box;
    ::DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    ::FillRect(dc, &inside, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (Empty()) return;
    const Placement place =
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

// A BMP file read whole by the program's file reader, handed to GDI from memory, and read back
// at 24 bits, top row first.
#include "logon_screen/bitmap_picture.h"

#include "picture/bmp_file_parts.h"
#include "platform/errors.h"
#include "platform/file_reading.h"
#include "platform/handles.h"
#include "wallpaper/conversion_errors.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

const BITMAPINFO* InfoOf(const std::vector<unsigned char>& info) {
    return reinterpret_cast<const BITMAPINFO*>(info.data());
}

// A DIB section in the file's own depth and colours holding the file's pixels (RLE decoded),
// as LoadImage with LR_CREATEDIBSECTION makes it; empty when GDI cannot read the pixels. The
// file's bytes are freed on return, before the picture's rows are made.
DeleteBitmapOnExit SectionOf(const BmpFileParts& parts, FileBytes file, HDC screen) {
    void* sectionBits = nullptr;
    DeleteBitmapOnExit section(::CreateDIBSection(screen, InfoOf(parts.sectionInfo), DIB_RGB_COLORS,
                                                  &sectionBits, nullptr, 0));
    if (!section) throw OutOfResourcesError();
    const unsigned char* bits = file.data.get() + parts.bitsOffset;
    std::vector<unsigned char> completed;
    if (parts.bitsPresent < parts.bitsSize) {
        completed.assign(parts.bitsSize, 0);
        std::copy_n(bits, parts.bitsPresent, completed.begin());
        bits = completed.data();
    }
    if (::SetDIBits(screen, section.Get(), 0, parts.height, bits, InfoOf(parts.bitsInfo),
                    DIB_RGB_COLORS) == 0) {
        return {};
    }
    return section;
}

// The file's bytes; none when it cannot be opened or read (no such file, a folder, a file another
// program holds), which names no picture, as when LoadImage could not open it.
std::optional<FileBytes> BytesOf(const std::wstring& path) {
    try {
        return ReadWholeFile(path);
    } catch (const Error& error) {
        if (error.Kind() == ErrorKind::FileOpenError) return std::nullopt;
        throw;
    }
}

// The rows of a 24-bit top-down DIB (blue, green, red, each row padded to 4 bytes) turned in
// place into the picture's red, green, blue rows without padding.
RgbImage RgbFromBgrRows(std::vector<unsigned char> rows, std::uint32_t width,
                        std::uint32_t height) {
    const std::size_t stride = rows.size() / height;
    const std::size_t rowBytes = std::size_t{width} * 3;
    // Row y moves down to y * rowBytes, never past its own start: rows are taken in order.
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* from = rows.data() + y * stride;
        unsigned char* to = rows.data() + y * rowBytes;
        for (std::size_t x = 0; x < rowBytes; x += 3) {
            const unsigned char blue = from[x];
            to[x] = from[x + 2];
            to[x + 1] = from[x + 1];
            to[x + 2] = blue;
        }
    }
    rows.resize(rowBytes * height);
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels = std::move(rows);
    return picture;
}

} // namespace

std::optional<RgbImage> ReadBitmapPicture(const std::wstring& path) {
    std::optional<FileBytes> read = BytesOf(path);
    if (!read) return std::nullopt;
    FileBytes file = std::move(*read);
    const BmpFileCheck check = CheckBmpFile(file.data.get(), file.size);
    if (check.verdict == BmpFileVerdict::NotABitmap) return std::nullopt;
    if (check.verdict == BmpFileVerdict::TooLarge) throw OutOfResourcesError();
    const BmpFileParts& parts = check.parts;

    const ReleaseDCOnExit screen(nullptr);
    const DeleteBitmapOnExit section = SectionOf(parts, std::move(file), screen.Get());
    if (!section) return std::nullopt;
    std::vector<unsigned char> rows(parts.rgbRowBytes);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = static_cast<LONG>(parts.width);
    format.bmiHeader.biHeight = -static_cast<LONG>(parts.height);
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;
    if (::GetDIBits(screen.Get(), section.Get(), 0, parts.height, rows.data(), &format,
                    DIB_RGB_COLORS) != static_cast<int>(parts.height)) {
        throw OutOfResourcesError();
    }
    return RgbFromBgrRows(std::move(rows), parts.width, parts.height);
}

} // namespace orvanel

// Converting a JPEG into the converted bitmap: a BMP at the display's colour depth.
#pragma once

#include "picture/jpeg_decoder.h"
#include "picture/picture_kind.h"
#include "picture/picture_row_sink.h"
#include "platform/file_bytes.h"

#include <string>

namespace orvanel {

class ReplacingFile; // platform/replacing_file.h

// Whether a picture of kind is converted into the bitmap beside the executable; a BMP is written
// as the logon wallpaper as it stands, and no picture leaves the wallpaper empty.
constexpr bool IsConvertedToBitmap(PictureKind kind) {
    switch (kind) {
    case PictureKind::Jpeg: return true;
    case PictureKind::Bitmap:
    case PictureKind::None: return false;
    }
    return false;
}

// The display's colour depth: bits per pixel times planes of the screen.
int DisplayColorDepth();

// What else takes the JPEG while it is converted, so that it is read and decoded once.
struct JpegSharing {
    PictureRowSink* rows = nullptr;     // its decoded rows (jpeg_to_bmp.h)
    FileBytes* bytes = nullptr;         // its file's bytes as read
    JpegDecodingFacts* facts = nullptr; // what the decoding saw of the file, once it is complete
};

// Converts the JPEG at jpegPath into a BMP of bitsPerPixel (1, 4, 8, 16, 24 or 32) at
// bitmapPath. The new file replaces an earlier one only once it is complete: on any failure the
// earlier file stays as it was. Failures are orvanel::Error: FileOpenError, OutOfMemoryError,
// JpegError, OutOfResourcesError, FileCreateError, WriteError.
void ConvertJpegToBitmapFile(const std::wstring& jpegPath, const std::wstring& bitmapPath,
                             int bitsPerPixel, const JpegSharing& sharing = {});
// The same for paths in the ANSI code page.
void ConvertJpegToBitmapFile(const std::string& jpegPath, const std::string& bitmapPath,
                             int bitsPerPixel, const JpegSharing& sharing = {});

// The converted bitmap's path: beside the executable.
std::wstring ConvertedBitmapPath();

// Converts the JPEG at jpegPath into bitmap at the display's depth and leaves it uncommitted: the
// apply puts it in place once its other steps are done, and the earlier file stays until then.
// Failures as ConvertJpegToBitmapFile's.
void ConvertJpegAtDisplayDepth(const std::wstring& jpegPath, ReplacingFile& bitmap,
                               const JpegSharing& sharing = {});

// Converts the JPEG into the converted bitmap beside the executable at the display's depth and
// returns that bitmap's path.
std::wstring ConvertJpegToBitmap(const std::wstring& jpegPath, const JpegSharing& sharing = {});

} // namespace orvanel

// Converting a JPEG into the converted bitmap.
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include "picture/bmp_format.h"
#include "picture/jpeg_to_bmp.h"
#include "platform/ansi_path.h"
#include "platform/file_reading.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "platform/replacing_file.h"
#include "wallpaper/conversion_errors.h"

#include <windows.h>

#include <utility>

namespace orvanel {

// Converts a JPEG file to a BMP written through a ReplacingFile, which takes the earlier file's
// place only at Commit. Each conversion ends in ConvertInto, which never commits; the functions
// that open the ReplacingFile themselves commit last, so an exception on the way skips it.
int DisplayColorDepth() {
    const ReleaseDCOnExit screen(nullptr);
    // A screen of 4 planes with 1 bit each gives 4, one of 32 bits in a single plane 32.
    return ::GetDeviceCaps(screen.Get(), BITSPIXEL) * ::GetDeviceCaps(screen.Get(), PLANES);
}

namespace {

// Converts the JPEG at jpegPath into bitmap, uncommitted.
void ConvertInto(const std::wstring& jpegPath, ReplacingFile& bitmap, int bitsPerPixel,
                 const JpegSharing& sharing) {
    FileBytes jpeg = ReadWholeFile(jpegPath);
    // Must come before the lambda below moves jpeg away. The caller has these bytes even if
    // decoding then fails, whereas facts is filled only after success.
    if (sharing.bytes) *sharing.bytes = jpeg;
    const JpegDecodingFacts facts = WithConversionErrors(
        [&] { return WriteJpegAsBmp(std::move(jpeg), bitsPerPixel, bitmap, sharing.rows); });
    if (sharing.facts) *sharing.facts = facts;
}

} // namespace

void ConvertJpegToBitmapFile(const std::wstring& jpegPath, const std::wstring& bitmapPath,
                             int bitsPerPixel, const JpegSharing& sharing) {
    ReplacingFile bitmap(bitmapPath, FreeSpaceRule::KeepReserve);
    ConvertInto(jpegPath, bitmap, bitsPerPixel, sharing);
    bitmap.Commit();
}

void ConvertJpegToBitmapFile(const std::string& jpegPath, const std::string& bitmapPath,
                             int bitsPerPixel, const JpegSharing& sharing) {
    ConvertJpegToBitmapFile(ToWide(jpegPath), ToWide(bitmapPath), bitsPerPixel, sharing);
}

std::wstring ConvertedBitmapPath() {
    return CompanionFile(kConvertedBitmapExtension);
}

void ConvertJpegAtDisplayDepth(const std::wstring& jpegPath, ReplacingFile& bitmap,
                               const JpegSharing& sharing) {
    // The screen's product may be a depth WriteJpegAsBmp does not take, so it is mapped first.
    ConvertInto(jpegPath, bitmap, SupportedBitsPerPixelFor(DisplayColorDepth()), sharing);
}

std::wstring ConvertJpegToBitmap(const std::wstring& jpegPath, const JpegSharing& sharing) {
    const std::wstring bitmapPath = ConvertedBitmapPath();
    ReplacingFile bitmap(bitmapPath, FreeSpaceRule::KeepReserve);
    ConvertJpegAtDisplayDepth(jpegPath, bitmap, sharing);
    // Last step before the path is returned, so a returned path names a completed conversion.
    bitmap.Commit();
    return bitmapPath;
}

} // namespace orvanel

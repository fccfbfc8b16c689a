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

int DisplayColorDepth() {
    const ReleaseDCOnExit screen(nullptr);
    return ::GetDeviceCaps(screen.Get(), BITSPIXEL) * ::GetDeviceCaps(screen.Get(), PLANES);
}

void ConvertJpegToBitmapFile(const std::wstring& jpegPath, const std::wstring& bitmapPath,
                             int bitsPerPixel, const JpegSharing& sharing) {
    FileBytes jpeg = ReadWholeFile(jpegPath);
    if (sharing.bytes) *sharing.bytes = jpeg;
    ReplacingFile bitmap(bitmapPath, FreeSpaceRule::KeepReserve);
    const JpegDecodingFacts facts = WithConversionErrors(
        [&] { return WriteJpegAsBmp(std::move(jpeg), bitsPerPixel, bitmap, sharing.rows); });
    bitmap.Commit();
    if (sharing.facts) *sharing.facts = facts;
}

void ConvertJpegToBitmapFile(const std::string& jpegPath, const std::string& bitmapPath,
                             int bitsPerPixel, const JpegSharing& sharing) {
    ConvertJpegToBitmapFile(ToWide(jpegPath), ToWide(bitmapPath), bitsPerPixel, sharing);
}

std::wstring ConvertJpegToBitmap(const std::wstring& jpegPath, const JpegSharing& sharing) {
    const std::wstring bitmapPath = CompanionFile(kConvertedBitmapExtension);
    ConvertJpegToBitmapFile(jpegPath, bitmapPath, SupportedBitsPerPixelFor(DisplayColorDepth()),
                            sharing);
    return bitmapPath;
}

} // namespace orvanel

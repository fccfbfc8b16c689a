// Converting a JPEG into the converted bitmap, and the user's texts for a failed conversion.
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include "picture/bmp_format.h"
#include "picture/jpeg_to_bmp.h"
#include "platform/file_reading.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "platform/replacing_file.h"

#include <windows.h>

#include <new>
#include <utility>

namespace orvanel {

Error OutOfResourcesError() {
    return Error("OutOfResourcesError", "システム リソースが足りません");
}

Error ErrorFor(const ConversionError& error) {
    switch (error.Failure()) {
    case ConversionFailure::JpegError:
        return Error("JpegError", "JPEG エラー #" + std::to_string(error.JpegMessageCode()));
    case ConversionFailure::BitmapTooLarge: break;
    }
    return OutOfResourcesError();
}

int DisplayColorDepth() {
    const ReleaseDCOnExit screen(nullptr);
    return ::GetDeviceCaps(screen.Get(), BITSPIXEL) * ::GetDeviceCaps(screen.Get(), PLANES);
}

void ConvertJpegToBitmapFile(const std::string& jpegPath, const std::string& bitmapPath,
                             int bitsPerPixel) {
    FileBytes jpeg = ReadWholeFile(jpegPath);
    ReplacingFile bitmap(bitmapPath);
    try {
        WriteJpegAsBmp(std::move(jpeg), bitsPerPixel, bitmap);
    } catch (const ConversionError& error) {
        throw ErrorFor(error);
    } catch (const std::bad_alloc&) {
        throw OutOfResourcesError();
    }
    bitmap.Commit();
}

std::string ConvertJpegToBitmap(const std::string& jpegPath) {
    const std::string bitmapPath = CompanionFile(".bmp");
    ConvertJpegToBitmapFile(jpegPath, bitmapPath, SupportedBitsPerPixelFor(DisplayColorDepth()));
    return bitmapPath;
}

} // namespace orvanel

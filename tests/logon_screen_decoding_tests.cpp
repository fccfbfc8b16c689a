// The whole apply of a JPEG in this process, with libjpeg's start of decoding of the photo
// counted (the suite's link wraps jpeg_start_decompress; Windows 7's picture search decodes its
// own encodings, of the screen's size or less, to measure them): one decoding feeds the
// converted bitmap and the logon screen's picture, whatever the layout. The converted bitmap lies
// beside the suite, so each Windows version's run takes a copy of the suite of its own.
#include "logon_screen/logon_wallpaper.h"
#include "logon_screen_fixture.h"
#include "picture/jpeg_encoder.h"
#include "platform/ansi_path.h"
#include "platform/module_path.h"
#include "support/marked_picture.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

int decodings = 0;
// The photo's size, which no encoding of the logon picture has.
constexpr JDIMENSION kPhotoWidth = 240;
constexpr JDIMENSION kPhotoHeight = 120;

} // namespace

extern "C" {
boolean __real_jpeg_start_decompress(j_decompress_ptr info);
boolean __wrap_jpeg_start_decompress(j_decompress_ptr info) {
    if (info->image_width == kPhotoWidth && info->image_height == kPhotoHeight) ++decodings;
    return __real_jpeg_start_decompress(info);
}
}

namespace {

TEST_F(LogonScreen, AJpegIsDecodedOnceForTheBitmapAndTheLogonScreen) {
    const std::string photo = folder.File("photo.jpg");
    const RgbImage marked = MarkedPicture(kPhotoHeight);
    ASSERT_EQ(marked.width, kPhotoWidth);
    WriteBytes(photo, EncodeJpeg(marked, 90, ChromaSampling::Quarter));
    struct Case {
        const char* layout;
        LogonOptions options;
    };
    const Case cases[] = {
        {"stretched", {0, true, false, "0", "0"}},
        {"centred", {0, false, false, "0", "0"}},
        {"at a position", {0, false, true, "5", "7"}},
        {"tiled", {1, false, false, "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        decodings = 0;
        ApplyLogonWallpaper(ToWide(photo), c.options);
        EXPECT_EQ(decodings, 1);
        EXPECT_EQ(StringValue(HKEY_USERS, kLogonDesktopKey, "Wallpaper"),
                  ToAnsiLossy(CompanionFile(L".bmp")));
        if (kind != LogonScreenKind::ClassicOnly) {
            EXPECT_TRUE(Exists(OwnPicture()));
        }
    }
}

} // namespace

// Orvanel.exe applying photos that carry an Exif Orientation, and files it must not hand to the
// lock screen as they are: the converted bitmap and the logon picture stand upright, and only a
// cleanly decoded, upright JPEG of moderate size reaches the lock screen byte for byte.
#include "logon_screen/bitmap_picture.h"
#include "logon_screen/logon_screen_kind.h"
#include "logon_screen/logon_screen_picture.h"
#include "logon_screen_fixture.h"
#include "picture/jpeg_encoder.h"
#include "platform/ansi_path.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"
#include "support/test_files.h"
#include "support/turned_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

namespace {

const ClassicLayout kCentred{false, false, std::nullopt};

// A smooth picture with a corner of its own, so that every turn and mirror shows.
RgbImage UprightPhoto() {
    RgbImage photo;
    photo.width = 300;
    photo.height = 200;
    photo.pixels.resize(std::size_t{photo.width} * photo.height * 3);
    for (std::uint32_t y = 0; y < photo.height; ++y) {
        for (std::uint32_t x = 0; x < photo.width; ++x) {
            unsigned char* pixel = photo.Row(y) + std::size_t{x} * 3;
            pixel[0] = static_cast<unsigned char>(x * 255 / 299);
            pixel[1] = static_cast<unsigned char>(y * 255 / 199);
            pixel[2] = x < 90 && y < 60 ? 220 : 40;
        }
    }
    return photo;
}

std::string ConvertedBitmap() {
    return kExe.substr(0, kExe.size() - 4) + ".bmp";
}

class LogonScreenOrientation : public LogonScreen {
protected:
    // The picture the running Windows' logon screen shows, decoded; none before Windows 7.
    std::optional<RgbImage> Shown() const {
        switch (kind) {
        case LogonScreenKind::ClassicOnly: return std::nullopt;
        case LogonScreenKind::OemBackground: return DecodedRgb(ReadBytes(OemPicture()));
        case LogonScreenKind::LockScreenPolicy:
        case LogonScreenKind::PersonalizationCsp: return DecodedRgb(ReadBytes(OwnPicture()));
        }
        return std::nullopt;
    }
};

TEST_F(LogonScreenOrientation, EveryOrientationStandsUprightInTheBitmapAndOnTheLogonScreen) {
    const RgbImage upright = UprightPhoto();
    for (const ClassicLayout& layout : {kStretched, kCentred}) {
        SetClassicLayout(layout);
        const std::string plain = folder.File("plain.jpg");
        WriteBytes(plain, EncodeJpeg(upright, 95, ChromaSampling::Full));
        Run(plain);
        const std::optional<RgbImage> shownUpright = Shown();
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << (layout.stretched ? "stretched" : "centred")
                                            << ", orientation " << orientation);
            const std::string photo = folder.File("turned.jpg");
            WriteBytes(photo, WithExifOrientation(EncodeJpeg(StoredForUpright(upright, orientation),
                                                             95, ChromaSampling::Full),
                                                  orientation));
            Run(photo);
            const std::optional<RgbImage> bitmap = ReadBitmapPicture(ToWide(ConvertedBitmap()));
            ASSERT_TRUE(bitmap);
            ASSERT_EQ(bitmap->width, upright.width);
            ASSERT_EQ(bitmap->height, upright.height);
            EXPECT_GE(Psnr(*bitmap, upright), 35.0);
            const std::optional<RgbImage> shown = Shown();
            if (!shown) continue;
            // Windows 8 and later cover the screen with the untagged file themselves; a tagged
            // one comes covering the screen already.
            const RgbImage expected =
                shown->width == shownUpright->width
                    ? *shownUpright
                    : CoverFromImage(*shownUpright, ScreenSize{shown->width, shown->height});
            ASSERT_EQ(shown->height, expected.height);
            EXPECT_GE(Psnr(*shown, expected), 33.0);
        }
    }
}

TEST_F(LogonScreenOrientation, OnlyACleanUprightModerateJpegReachesTheLockScreenAsItIs) {
    if (kind != LogonScreenKind::LockScreenPolicy && kind != LogonScreenKind::PersonalizationCsp) {
        GTEST_SKIP() << "Windows 8 and later only";
    }
    SetClassicLayout(kStretched);
    const Bytes clean = EncodeJpeg(UprightPhoto(), 90, ChromaSampling::Quarter);
    Bytes cutOff = clean;
    cutOff.resize(cutOff.size() * 2 / 3);
    const struct Case {
        const char* name;
        Bytes jpeg;
        bool copied;
    } cases[] = {
        {"clean", clean, true},
        {"Orientation 1", WithExifOrientation(clean, 1), true},
        {"Orientation 6", WithExifOrientation(clean, 6), false},
        {"cut off", cutOff, false},
        {"64 scans", ProgressiveJpegOfScans(300, 200, 64), true},
        {"65 scans", ProgressiveJpegOfScans(300, 200, 65), false},
        {"16385 wide", GradientJpeg(16385, 16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string photo = folder.File("photo.jpg");
        WriteBytes(photo, c.jpeg);
        Run(photo);
        const Bytes written = ReadBytes(OwnPicture());
        if (c.copied) {
            EXPECT_EQ(written, c.jpeg);
            continue;
        }
        EXPECT_NE(written, c.jpeg);
        EXPECT_TRUE(IsBaselineJpeg(written));
        const RgbImage decoded = DecodedRgb(written);
        EXPECT_EQ(decoded.width, static_cast<std::uint32_t>(::GetSystemMetrics(SM_CXSCREEN)));
        EXPECT_EQ(decoded.height, static_cast<std::uint32_t>(::GetSystemMetrics(SM_CYSCREEN)));
    }
}

} // namespace

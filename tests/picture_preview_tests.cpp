// Loading pictures for the open dialog's preview, and drawing them shrunk to fit.
#include "picture/jpeg_encoder.h"
#include "platform/ansi_path.h"
#include "support/bmp_making.h"
#include "support/jpeg_making.h"
#include "support/pixel_canvas.h"
#include "support/solid_bmp.h"
#include "support/test_files.h"
#include "ui/picture_preview.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orvanel;
using namespace orvanel::test;

TEST(PicturePreview, LoadsBmpAndJpegFilesByTheirExtensionAndNothingElse) {
    ScratchFolder folder;
    WriteBytes(folder.File("red.bmp"), SolidBmp(40, 20, RGB(255, 0, 0)));
    WriteBytes(folder.File("PHOTO.JPG"), ReadBytes(TestImage("testorig.jpg")));
    WriteBytes(folder.File("photo.jpeg"), ReadBytes(TestImage("testimgari.jpg")));
    WriteBytes(folder.File("photo.png"), ReadBytes(TestImage("testorig.jpg")));
    WriteBytes(folder.File("bitmap.jpg"), ReadBytes(folder.File("red.bmp")));
    WriteBytes(folder.File("cut.jpg"), {0xFF, 0xD8});
    WriteBytes(folder.File("empty.bmp"), {});
    const struct {
        std::string path;
        std::string sizeText;
    } cases[] = {
        {folder.File("red.bmp"), " (40x20)"},
        {folder.File("PHOTO.JPG"), " (227x149)"},
        {folder.File("photo.jpeg"), " (227x149)"}, // arithmetic coding
        {TestImage("testorig12.jpg"), ""},         // 12-bit samples: not decodable here
        {folder.File("photo.png"), ""},
        {folder.File("bitmap.jpg"), ""},
        {folder.File("cut.jpg"), ""},
        {folder.File("empty.bmp"), ""},
        {folder.File("missing.bmp"), ""},
        {folder.Path(), ""},
    };
    for (const auto& c : cases) {
        PicturePreview preview;
        const bool loaded = preview.Load(ToWide(c.path));
        EXPECT_EQ(preview.SizeText(), c.sizeText) << c.path;
        EXPECT_EQ(loaded, !c.sizeText.empty()) << c.path;
        EXPECT_EQ(preview.Empty(), c.sizeText.empty()) << c.path;
    }
}

// Files that ended the process when GDI read them itself are read as the apply reads them: the
// pixels that lie past the file's end are black, and a picture too large to hold twice in this
// process previews as nothing.
TEST(PicturePreview, CraftedBmpsAreReadAsTheApplyReadsThemAndNeverEndTheProcess) {
    ScratchFolder folder;
    WriteBytes(folder.File("offbits.bmp"), BmpWithPixelsFarBeyondItsEnd());
    WriteBytes(folder.File("huge.bmp"), HugeOneBitBmpWithSixteenBytes());
    PicturePreview preview;
    ASSERT_TRUE(preview.Load(ToWide(folder.File("offbits.bmp"))));
    EXPECT_EQ(preview.SizeText(), " (40x20)");
    PixelCanvas canvas(100, 100);
    preview.Draw(canvas.Dc(), RECT{0, 0, 100, 100});
    EXPECT_EQ(canvas.At(50, 50), RGB(0, 0, 0)) << "no pixel came from outside the file";
    EXPECT_FALSE(preview.Load(ToWide(folder.File("huge.bmp"))));
    EXPECT_EQ(preview.SizeText(), "");
}

TEST(PicturePreview, AFailedLoadEmptiesAnEarlierPicture) {
    ScratchFolder folder;
    WriteBytes(folder.File("red.bmp"), SolidBmp(4, 4, RGB(255, 0, 0)));
    PicturePreview preview;
    ASSERT_TRUE(preview.Load(ToWide(folder.File("red.bmp"))));
    EXPECT_FALSE(preview.Load(ToWide(folder.File("missing.jpg"))));
    EXPECT_TRUE(preview.Empty());
    EXPECT_EQ(preview.SizeText(), "");
}

TEST(PicturePreview, DrawsASmallPictureAtItsSizeInTheMiddleOfTheBox) {
    ScratchFolder folder;
    WriteBytes(folder.File("red.bmp"), SolidBmp(40, 20, RGB(255, 0, 0)));
    PicturePreview preview;
    ASSERT_TRUE(preview.Load(ToWide(folder.File("red.bmp"))));
    PixelCanvas canvas(120, 100);
    preview.Draw(canvas.Dc(), RECT{10, 0, 110, 100});
    const COLORREF background = ::GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(canvas.At(9, 50), RGB(1, 2, 3)) << "nothing outside the box";
    EXPECT_NE(canvas.At(10, 50), background) << "the frame";
    EXPECT_EQ(canvas.At(12, 2), background);
    // Inside the 2-pixel frame, 96 x 96 from 12,2: the picture spans 40..79 x 40..59.
    EXPECT_EQ(canvas.At(40, 40), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(79, 59), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(80, 50), background);
    EXPECT_EQ(canvas.At(60, 39), background);
    EXPECT_EQ(canvas.At(60, 60), background);
}

TEST(PicturePreview, ShrinksALargePictureToTheBoxKeepingItsAspectRatio) {
    PicturePreview preview;
    ASSERT_TRUE(preview.Load(ToWide(TestImage("testorig.jpg"))));
    PixelCanvas canvas(100, 100);
    preview.Draw(canvas.Dc(), RECT{0, 0, 100, 100});
    // Inside the 2-pixel frame, 227 x 149 shrinks to 96 x 63: columns 2..97, rows 18 to 80.
    const COLORREF background = ::GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(canvas.At(50, 17), background);
    EXPECT_EQ(canvas.At(50, 81), background);
    int pictureRows = 0;
    for (int y = 2; y < 98; ++y) {
        if (canvas.At(2, y) != background && canvas.At(97, y) != background) ++pictureRows;
    }
    EXPECT_GE(pictureRows, 60) << "the picture reaches both sides of the box";
    EXPECT_LE(pictureRows, 63) << "and keeps its aspect ratio";
}

// A photo that stands by its Exif Orientation previews upright: a 60 x 30 picture red on the
// left and blue on the right, tagged to be turned a quarter either way.
TEST(PicturePreview, APhotoStandsAsItsExifOrientationSays) {
    ScratchFolder folder;
    RgbImage stored;
    stored.width = 60;
    stored.height = 30;
    stored.pixels.resize(60 * 30 * 3);
    for (std::uint32_t y = 0; y < 30; ++y) {
        for (std::uint32_t x = 0; x < 60; ++x) {
            unsigned char* pixel = stored.Row(y) + x * 3;
            pixel[0] = x < 30 ? 230 : 20;
            pixel[1] = 20;
            pixel[2] = x < 30 ? 20 : 230;
        }
    }
    const std::vector<unsigned char> jpeg = EncodeJpeg(stored, 95, ChromaSampling::Full);
    const struct {
        int orientation;
        const char* sizeText;
        COLORREF top; // the upright picture's top half
    } cases[] = {
        {1, " (60x30)", RGB(230, 20, 20)}, // red on the left: the top of a flat picture is both
        {6, " (30x60)", RGB(230, 20, 20)}, // turned right: the stored left is the top
        {8, " (30x60)", RGB(20, 20, 230)}, // turned left: the stored right is the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const std::string path = folder.File("turned.jpg");
        WriteBytes(path, WithExifOrientation(jpeg, c.orientation));
        PicturePreview preview;
        ASSERT_TRUE(preview.Load(ToWide(path)));
        EXPECT_EQ(preview.SizeText(), c.sizeText);
        if (c.orientation == 1) continue;
        PixelCanvas canvas(30, 60);
        preview.Draw(canvas.Dc(), RECT{0, 0, 30, 60});
        const auto similar = [](COLORREF a, COLORREF b) {
            return std::abs(GetRValue(a) - GetRValue(b)) < 40 &&
                   std::abs(GetBValue(a) - GetBValue(b)) < 40;
        };
        const COLORREF bottom = c.top == RGB(230, 20, 20) ? RGB(20, 20, 230) : RGB(230, 20, 20);
        EXPECT_TRUE(similar(canvas.At(15, 10), c.top));
        EXPECT_TRUE(similar(canvas.At(15, 50), bottom));
    }
}

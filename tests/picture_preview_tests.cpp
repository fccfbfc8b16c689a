// Loading pictures for the open dialog's preview, and drawing them shrunk to fit.
#include "platform/ansi_path.h"
#include "support/bmp_making.h"
#include "support/pixel_canvas.h"
#include "support/solid_bmp.h"
#include "support/test_files.h"
#include "ui/picture_preview.h"

#include <gtest/gtest.h>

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

// Photos that carry an Exif Orientation: the tag read from the file, and the converted bitmap at
// every depth and the logon screens' canvas in every layout standing as photo viewers show them.
#include "picture/exif_orientation.h"
#include "picture/jpeg_encoder.h"
#include "picture/jpeg_to_bmp.h"
#include "picture/laid_out_canvas.h"
#include "support/bmp_reading.h"
#include "support/byte_copies.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"
#include "support/turned_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Compares what a tagged JPEG turns into with the untagged one's result turned by the test itself.
// Converted runs WriteJpegAsBmp into a sink that counts the writes of every byte;
// ExpectTurnedBitmap converts the file with and without the tag and looks up where each stored
// pixel should land; the canvas test lays out a decoded picture turned beforehand. The reading of
// the tag is tested apart, on payloads cut out of a tagged file, some of them then damaged.
FileBytes BytesOf(const Bytes& jpeg) {
    return CopyOfBytes(jpeg.data(), jpeg.size());
}

// Holds the file and fails the test unless every byte of it is written exactly once.
class EveryByteOnce : public ByteSink {
public:
    void Begin(std::uint32_t fileSize) override {
        // A nonzero fill, so a padding byte that no write reached does not pass for the zero it
        // should be.
        bytes.assign(fileSize, 0xA5);
        writes.assign(fileSize, 0);
    }
    void WriteAt(std::uint32_t offset, const unsigned char* data, std::size_t size) override {
        // Returns before the copy when the data would run past the end, so a wrong offset fails
        // the test and does not overwrite memory.
        ASSERT_LE(offset + size, bytes.size());
        ++writeCount;
        std::copy(data, data + size, bytes.begin() + offset);
        for (std::size_t at = offset; at < offset + size; ++at)
            ++writes[at];
    }
    void TakeRoom(std::uint64_t size) override {
        EXPECT_EQ(roomTaken, 0u) << "room taken twice";
        roomTaken = size;
        ByteSink::TakeRoom(size);
    }
    void GiveUpRoom() override {
        roomGivenUp = true;
        ByteSink::GiveUpRoom();
    }
    void ExpectEveryByteOnce() const {
        const auto wrong = std::find_if(writes.begin(), writes.end(), [](int n) { return n != 1; });
        EXPECT_EQ(wrong, writes.end()) << "byte " << (wrong - writes.begin()) << " written "
                                       << (wrong == writes.end() ? 1 : *wrong) << " times";
    }
    Bytes bytes;
    std::vector<int> writes;
    int writeCount = 0;
    std::uint64_t roomTaken = 0;
    bool roomGivenUp = false;
};

Bytes Converted(const Bytes& jpeg, int bitsPerPixel, PictureRowSink* rows = nullptr) {
    EveryByteOnce sink;
    static_cast<void>(WriteJpegAsBmp(BytesOf(jpeg), bitsPerPixel, sink, rows));
    sink.ExpectEveryByteOnce();
    return sink.bytes;
}

// Every pixel of the tagged file's bitmap is the untagged file's pixel that lands there.
void ExpectTurnedBitmap(const Bytes& jpeg, int orientation, int bitsPerPixel) {
    const BmpPixels stored(Converted(jpeg, bitsPerPixel));
    const BmpPixels upright(Converted(WithExifOrientation(jpeg, orientation), bitsPerPixel));
    // Orientations 5 to 8 swap the sides: 45x29 stored stands 29x45 upright.
    ASSERT_EQ(upright.width, SwapsSides(orientation) ? stored.height : stored.width);
    ASSERT_EQ(upright.height, SwapsSides(orientation) ? stored.width : stored.height);
    ASSERT_EQ(upright.bitsPerPixel, bitsPerPixel);
    ASSERT_EQ(upright.bytes.size(), upright.offset + std::size_t{upright.stride} * upright.height);
    EXPECT_TRUE(std::equal(stored.bytes.begin() + 54, stored.bytes.begin() + stored.offset,
                           upright.bytes.begin() + 54))
        << "the same colour table";
    std::size_t wrong = 0;
    for (std::uint32_t y = 0; y < stored.height; ++y) {
        for (std::uint32_t x = 0; x < stored.width; ++x) {
            const Landing at = UprightPlace(orientation, x, y, stored.width, stored.height);
            // Counted and reported once, not with a failure for each pixel of a large picture.
            if (upright.At(at.x, at.y) != stored.At(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0u) << "pixels out of place";
    // The padding after each row's last pixel stays zero.
    const std::size_t used = (std::size_t{upright.width} * bitsPerPixel + 7) / 8;
    for (std::uint32_t y = 0; y < upright.height && used < upright.stride; ++y) {
        const std::size_t row = upright.offset + std::size_t{y} * upright.stride;
        for (std::size_t at = row + used; at < row + upright.stride; ++at)
            ASSERT_EQ(upright.bytes[at], 0) << "row " << y;
    }
}

struct ExifCase {
    const char* name;
    Bytes payload;
    ExifOrientation expected;
};

Bytes PayloadOf(int value, bool bigEndian) {
    const Bytes tagged = WithExifOrientation(GradientJpeg(8, 8), value, bigEndian);
    // The segment is expected right after the two-byte start marker: its own marker at 2, its
    // length at 4, high byte first. The length counts its own two bytes, so the payload runs from
    // 6 up to 4 + length; a length of 34 gives 32 bytes.
    const std::size_t length = std::size_t{tagged[4]} << 8 | tagged[5];
    return Bytes(tagged.begin() + 6, tagged.begin() + 4 + static_cast<std::ptrdiff_t>(length));
}

TEST(ExifOrientation, IsReadInEitherByteOrderAndUprightForAnythingElse) {
    std::vector<ExifCase> cases;
    for (int value = 1; value <= 8; ++value) {
        cases.push_back({"Intel", PayloadOf(value, false), static_cast<ExifOrientation>(value)});
        cases.push_back({"Motorola", PayloadOf(value, true), static_cast<ExifOrientation>(value)});
    }
    cases.push_back({"value 0", PayloadOf(0, false), ExifOrientation::Upright});
    cases.push_back({"value 9", PayloadOf(9, true), ExifOrientation::Upright});
    // The damaged payloads from here on all start from orientation 6, so a reader that missed the
    // damage would answer 6 and not Upright.
    Bytes cut = PayloadOf(6, false);
    cut.resize(cut.size() - 10); // ends inside the entry's value
    cases.push_back({"cut short", cut, ExifOrientation::Upright});
    Bytes wrongType = PayloadOf(6, false);
    // Six bytes of Exif signature, eight of TIFF header, two of entry count and two of tag number
    // lead to the type's low byte, at 18; these payloads are little-endian.
    wrongType[6 + 8 + 2 + 2] = 4; // LONG, not SHORT
    cases.push_back({"not a SHORT", wrongType, ExifOrientation::Upright});
    Bytes farDirectory = PayloadOf(6, false);
    farDirectory[6 + 4] = 0xF0; // the directory's offset points past the end
    cases.push_back({"directory out of bounds", farDirectory, ExifOrientation::Upright});
    Bytes manyEntries = PayloadOf(6, false);
    manyEntries[6 + 8] = 0xFF; // more entries than the payload holds, the tag not first
    // Tag 0x0112 becomes 0x0113, so the reader has to go past this entry towards the others the
    // count now claims.
    manyEntries[6 + 8 + 2] = 0x13;
    cases.push_back({"entries past the end", manyEntries, ExifOrientation::Upright});
    Bytes notExif = PayloadOf(6, false);
    notExif[0] = 'X';
    cases.push_back({"not Exif", notExif, ExifOrientation::Upright});
    cases.push_back({"empty", Bytes{}, ExifOrientation::Upright});
    for (const ExifCase& c : cases) {
        EXPECT_EQ(ExifOrientationOf(c.payload.data(), c.payload.size()), c.expected)
            << c.name << " " << static_cast<int>(c.expected);
    }
}

TEST(ExifOrientation, TurnsTheBitmapAtEveryDepthAsTheTagSays) {
    // Noise, so that a misplaced pixel shows, and unequal odd sides, so that swapped sides show
    // and rows get padding at several depths.
    const Bytes jpeg = EncodeJpeg(NoisePicture(45, 29), 90, ChromaSampling::Quarter);
    for (int orientation = 2; orientation <= 8; ++orientation) {
        for (int bitsPerPixel : {32, 24, 16, 8, 4, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << ", " << bitsPerPixel << " bits");
            ExpectTurnedBitmap(jpeg, orientation, bitsPerPixel);
        }
    }
}

TEST(ExifOrientation, TurnsAPictureOfSeveralStripsThroughTheRoomInAFewWrites) {
    // 2200 x 1950 stored, more than 4 MB at a byte a pixel: at every depth the turned bitmap is
    // made of several strips of stored rows and several blocks of bitmap rows, the last of each
    // shorter, so it passes through the room.
    const Bytes jpeg = EncodeJpeg(NoisePicture(2200, 1950), 90, ChromaSampling::Quarter);
    for (int orientation : {5, 6, 7, 8}) {
        for (int bitsPerPixel : {32, 24, 16, 8, 4, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << ", " << bitsPerPixel << " bits");
            ExpectTurnedBitmap(jpeg, orientation, bitsPerPixel);
            // A sink held here, as the helpers keep theirs to themselves and the room and write
            // counts are needed. Upright, the picture has 2200 rows: 138 writes are allowed in
            // all, where one for each row would make 2201.
            EveryByteOnce sink;
            static_cast<void>(WriteJpegAsBmp(BytesOf(WithExifOrientation(jpeg, orientation)),
                                             bitsPerPixel, sink));
            // At least a byte a pixel: 4,290,000 at 8, 4 and 1 bits, where 4 / 8 and 1 / 8 give 0
            // and max lifts it to 1; 17,160,000 at 32 bits.
            EXPECT_GE(sink.roomTaken, 2200u * 1950 * std::max(1, bitsPerPixel / 8));
            EXPECT_TRUE(sink.roomGivenUp);
            // The header, then one write for each block of bitmap rows, not one for each row.
            EXPECT_LE(sink.writeCount, 1 + 2200 / 16) << "writes";
        }
    }
}

TEST(ExifOrientation, UprightOrNoTagGivesTheSameBitmapByteForByte) {
    const Bytes jpeg = EncodeJpeg(NoisePicture(45, 29), 90, ChromaSampling::Quarter);
    for (int bitsPerPixel : {32, 24, 16, 8, 4, 1}) {
        const Bytes untagged = Converted(jpeg, bitsPerPixel);
        EXPECT_EQ(Converted(WithExifOrientation(jpeg, 1), bitsPerPixel), untagged);
        // An orientation of 0 is outside the tag's range of 1 to 8 and must count as none.
        EXPECT_EQ(Converted(WithExifOrientation(jpeg, 0), bitsPerPixel), untagged);
    }
}

struct LayoutCase {
    const char* name;
    CanvasLayout layout;
    int tolerance; // the largest difference of a byte from the reference
};

TEST(ExifOrientation, TheCanvasOfEveryLayoutIsTheUprightPicturesCanvas) {
    const RgbImage stored = NoisePicture(45, 29);
    const Bytes jpeg = EncodeJpeg(stored, 90, ChromaSampling::Full);
    // The reference starts from the same decoded JPEG, so compression loss is equal on both sides
    // and the tiled and placed layouts can ask for an exact match.
    const RgbImage decoded = DecodedRgb(jpeg);
    const Rgb grey{90, 100, 110};
    const std::vector<LayoutCase> layouts = {
        {"tiled", CanvasLayout{CanvasFill::Tiled, std::nullopt, grey}, 0},
        {"tiled from an origin", CanvasLayout{CanvasFill::Tiled, CanvasOrigin{-7, 13}, grey}, 0},
        {"centred", CanvasLayout{CanvasFill::Placed, std::nullopt, grey}, 0},
        {"placed", CanvasLayout{CanvasFill::Placed, CanvasOrigin{5, -3}, grey}, 0},
        {"placed partly off", CanvasLayout{CanvasFill::Placed, CanvasOrigin{50, 20}, grey}, 0},
        // Area averages summed in another order round differently.
        {"covering", CanvasLayout{CanvasFill::Cover, std::nullopt, grey}, 1},
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const RgbImage upright = UprightReference(decoded, orientation);
        for (const LayoutCase& c : layouts) {
            SCOPED_TRACE(testing::Message() << c.name << ", orientation " << orientation);
            // For orientations 5 to 8 the turned picture is 29x45, taller than the 39 rows of the
            // canvas, so the centred layout is tested with a picture that is cut off as well as
            // with one that fits.
            const RgbImage expected = LaidOutCanvasOf(upright, 64, 39, c.layout);
            LaidOutCanvas canvas(64, 39, c.layout);
            // The bitmap is dropped here; the call is made for the rows it feeds to the canvas.
            static_cast<void>(Converted(WithExifOrientation(jpeg, orientation), 24, &canvas));
            const RgbImage made = canvas.Take();
            ASSERT_EQ(made.width, 64u);
            ASSERT_EQ(made.height, 39u);
            int largest = 0;
            for (std::size_t i = 0; i < made.pixels.size(); ++i)
                largest = std::max(largest, std::abs(made.pixels[i] - expected.pixels[i]));
            EXPECT_LE(largest, c.tolerance);
        }
    }
}

} // namespace

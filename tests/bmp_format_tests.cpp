// BMP layout and pixel packing: sizes at the format's limits, bit positions of packed pixels.
#include "picture/bmp_format.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace orvanel;

// One picture size and depth with the stride, pixel offset and file size expected for it, written
// out as numbers so the test does not repeat the formula it checks.
struct LayoutCase {
    std::uint32_t width;
    std::uint32_t height;
    int bitsPerPixel;
    std::uint32_t stride;
    std::uint32_t pixelOffset;
    std::uint32_t fileSize;
};

class BmpLayoutOf : public testing::TestWithParam<LayoutCase> {};

// The image size has no column of its own: it must equal stride times height, as every row is
// padded, the last one too.
TEST_P(BmpLayoutOf, PadsRowsToFourBytesAfterHeadersAndColorTable) {
    const LayoutCase& c = GetParam();
    const auto layout = PlanBmp(c.width, c.height, c.bitsPerPixel);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->stride, c.stride);
    EXPECT_EQ(layout->pixelOffset, c.pixelOffset);
    EXPECT_EQ(layout->imageSize, c.stride * c.height);
    EXPECT_EQ(layout->fileSize, c.fileSize);
}

// 227 pixels at 24 bits are 681 bytes, padded to 684; 149 such rows make 101916 bytes, and 54
// bytes of headers bring the file to 101970. At 33 x 2 and 1 bit, 33 bits need 5 bytes, padded to
// 8, and two table entries of 4 bytes move the pixels from 54 to 62.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BmpLayoutOf,
    testing::Values(LayoutCase{640, 480, 32, 2560, 54, 1228854},
                    LayoutCase{227, 149, 24, 684, 54, 101970}, LayoutCase{3, 1, 16, 8, 54, 62},
                    LayoutCase{1, 1, 8, 4, 1078, 1082}, LayoutCase{9, 1, 4, 8, 118, 126},
                    LayoutCase{33, 2, 1, 8, 62, 78},
                    // The largest 32-bit picture of full JPEG width that still fits.
                    LayoutCase{65500, 16393, 32, 262000, 54, 4294966054u},
                    LayoutCase{65500, 65500, 1, 8188, 62, 536314062}));

// One row more than the largest fitting case gives 262000 x 16394 = 4,295,228,000 bytes, past what
// the 32-bit size field holds. The picture of 0xFFFFFFFF each way would also wrap 32-bit products,
// so a check made after multiplying in 32 bits could miss it.
TEST(BmpLayoutOf, IsRefusedWhenTheFileSizeWouldPassFourGigabytes) {
    EXPECT_FALSE(PlanBmp(65500, 16394, 32).has_value());
    EXPECT_FALSE(PlanBmp(65500, 65500, 32).has_value());
    EXPECT_FALSE(PlanBmp(0xFFFFFFFFu, 0xFFFFFFFFu, 32).has_value());
    EXPECT_FALSE(PlanBmp(65500, 65500, 24).has_value());
}

// A depth between two supported ones goes up, so 17 gives 24; 0 still gives 1, and 48 stays at 32,
// the highest.
TEST(SupportedBitsPerPixelFor, TakesTheNearestSupportedDepthAtOrAboveTheDisplays) {
    const std::vector<std::pair<int, int>> cases = {
        {0, 1},   {1, 1},   {2, 4},   {4, 4},   {5, 8},   {8, 8},   {9, 16},
        {15, 16}, {16, 16}, {17, 24}, {24, 24}, {25, 32}, {32, 32}, {48, 32}};
    for (const auto& [display, expected] : cases)
        EXPECT_EQ(SupportedBitsPerPixelFor(display), expected) << display << " bits";
}

TEST(PackBgrRow, PlacesChannelsAndLeavesThePaddingAlone) {
    // Pixels as blue, green, red.
    const std::vector<unsigned char> bgr = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00,
                                            0x00, 0x00, 0xFF, 0x07, 0x08, 0x10};
    // Four pixels at 16 bits fill 8 of the 12 bytes; the 0xAA filler shows whether anything is
    // written behind them.
    std::vector<unsigned char> row(12, 0xAA);
    PackBgrRow(bgr.data(), 4, 16, row.data());
    // Little-endian words 0x001F, 0x03E0, 0x7C00 and 0x0820 (blue 0, green 1, red 2).
    EXPECT_EQ(row, (std::vector<unsigned char>{0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0x20, 0x08, 0xAA,
                                               0xAA, 0xAA, 0xAA}));

    // Five pixels: a block of four and one more.
    const std::vector<unsigned char> five = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Five pixels at 32 bits fill 20 bytes. The fourth byte of each is written as 0, not left at
    // 0xAA, and the last two bytes stay untouched.
    std::vector<unsigned char> wide(22, 0xAA);
    PackBgrRow(five.data(), 5, 32, wide.data());
    EXPECT_EQ(wide, (std::vector<unsigned char>{1, 2,  3,  0,  4, 5,  6,  0,  7, 8,    9,
                                                0, 10, 11, 12, 0, 13, 14, 15, 0, 0xAA, 0xAA}));
}

TEST(PackIndexRow, PutsTheLeftmostPixelInTheHighestBits) {
    std::vector<unsigned char> nibbles(3, 0xAA);
    const std::vector<unsigned char> sixteen = {1, 2, 15};
    // Pixels 1 and 2 share the byte 0x12; the odd third one gives 0xF0, with the unused low half
    // cleared.
    PackIndexRow(sixteen.data(), 3, 4, nibbles.data());
    EXPECT_EQ(nibbles, (std::vector<unsigned char>{0x12, 0xF0, 0xAA}));

    std::vector<unsigned char> bits(3, 0xAA);
    // The first eight pixels read 10110001, which is 0xB1; the last two are the top bits of 0xC0.
    const std::vector<unsigned char> two = {1, 0, 1, 1, 0, 0, 0, 1, 1, 1};
    PackIndexRow(two.data(), 10, 1, bits.data());
    EXPECT_EQ(bits, (std::vector<unsigned char>{0xB1, 0xC0, 0xAA}));
}

TEST(NearestEntries, PicksTheClosestFixedColorAndTheFirstOnTies) {
    const std::vector<Rgb> colors = {{100, 100, 100}, {250, 10, 10}, {0, 0, 0},
                                     {255, 255, 255}, {20, 20, 150}, {200, 200, 190}};
    EXPECT_EQ(NearestEntries(colors, FixedColorTable(4)),
              (std::vector<std::uint8_t>{8, 9, 0, 15, 4, 7}));
    EXPECT_EQ(NearestEntries(colors, FixedColorTable(1)),
              (std::vector<std::uint8_t>{0, 0, 0, 1, 0, 1}));
    // The colour is one step of red away from both entries, so index 0 shows that a later entry
    // must be strictly nearer to win.
    EXPECT_EQ(NearestEntries({{1, 0, 0}}, {{0, 0, 0}, {2, 0, 0}}), std::vector<std::uint8_t>{0});
}

// The screens the tests compose to measure the logon pictures against.
#include "support/composed_screen.h"

#include <algorithm>

namespace orvanel::test {

RgbImage SolidPicture(std::uint32_t width, std::uint32_t height, Colour colour) {
    RgbImage picture;
    picture.width = width;
    picture.height = height;
    // Three bytes a pixel with no padding between rows, so 40 x 20 takes 2400 bytes.
    picture.pixels.resize(std::size_t{width} * height * 3);
    Fill(picture, 0, 0, width, height, colour);
    return picture;
}

RgbImage PlacedOnBackground(const RgbImage& picture, std::uint32_t width, std::uint32_t height,
                            int left, int top, Colour background) {
    RgbImage screen = SolidPicture(width, height, background);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        // Signed and wider than the coordinates, so that a negative top does not wrap: with top at
        // -5, picture rows 0 to 4 are skipped and row 5 lands on screen row 0.
        const long long row = top + static_cast<long long>(y);
        if (row < 0 || row >= height) continue;
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const long long column = left + static_cast<long long>(x);
            if (column < 0 || column >= width) continue;
            std::copy_n(picture.Row(y) + std::size_t{x} * 3, 3,
                        screen.Row(static_cast<std::uint32_t>(row)) +
                            static_cast<std::size_t>(column) * 3);
        }
    }
    return screen;
}

RgbImage CentredOnBackground(const RgbImage& picture, std::uint32_t width, std::uint32_t height,
                             Colour background) {
    const auto half = [](std::uint32_t screen, std::uint32_t own) {
        // The subtraction must be signed, as the picture may be larger than the screen: 800 and
        // 1001 give -201 / 2 = -100, which crops 100 columns on the left and 101 on the right.
        return static_cast<int>((static_cast<long long>(screen) - own) / 2);
    };
    return PlacedOnBackground(picture, width, height, half(width, picture.width),
                              half(height, picture.height), background);
}

RgbImage TiledOver(const RgbImage& tile, std::uint32_t width, std::uint32_t height) {
    RgbImage screen;
    screen.width = width;
    screen.height = height;
    screen.pixels.resize(std::size_t{width} * height * 3);
    // The remainders need a tile at least one pixel wide and high. With a 32-pixel tile, column 35
    // takes the tile's column 3, and the last repeats are cut off at the screen's edge.
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x)
            std::copy_n(tile.Row(y % tile.height) + std::size_t{x % tile.width} * 3, 3,
                        screen.Row(y) + std::size_t{x} * 3);
    }
    return screen;
}

RgbImage YellowAndNavyCheckerTile() {
    const Colour navy{20, 30, 110};
    RgbImage tile = SolidPicture(32, 32, Colour{250, 220, 20});
    // The numbers are the left, top, right and bottom edges, the last two exclusive, so this is
    // the top-right square and the next call fills the bottom-left one.
    Fill(tile, 16, 0, 32, 16, navy);
    Fill(tile, 0, 16, 16, 32, navy);
    return tile;
}

} // namespace orvanel::test

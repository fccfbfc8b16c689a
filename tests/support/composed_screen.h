// Screens composed in the tests, apart from the program's canvas, for measuring the logon
// pictures against: a solid colour, a picture at its own size on a background colour, a tile
// repeated from the top-left, and the yellow and navy checker whose edges show bleeding colours.
#pragma once

#include "picture/rgb_image.h"
#include "support/marked_picture.h"

#include <cstdint>

namespace orvanel::test {

RgbImage SolidPicture(std::uint32_t width, std::uint32_t height, Colour colour);

// A width x height screen of the background colour with the picture's top-left at left, top;
// what falls outside the screen is cropped.
RgbImage PlacedOnBackground(const RgbImage& picture, std::uint32_t width, std::uint32_t height,
                            int left, int top, Colour background);

// The picture at the screen's centre: half of each difference of the sizes before it, rounded
// toward zero.
RgbImage CentredOnBackground(const RgbImage& picture, std::uint32_t width, std::uint32_t height,
                             Colour background);

// The tile repeated over a width x height screen from its top-left corner.
RgbImage TiledOver(const RgbImage& tile, std::uint32_t width, std::uint32_t height);

// A 32 x 32 tile of four 16 x 16 squares, yellow at the top-left and bottom-right, navy between:
// tiled, a checker whose colours bleed across every edge when the colour is sampled at a quarter.
RgbImage YellowAndNavyCheckerTile();

} // namespace orvanel::test

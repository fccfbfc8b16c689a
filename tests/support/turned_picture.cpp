// Pictures turned pixel by pixel as the Exif standard draws each orientation, and their PSNR.
#include "support/turned_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvanel::test {

// Places pixels for the eight orientations and builds turned pictures from that one mapping, which
// both directions share, then measures how close two pictures are. For a picture 3 wide and 2 high
// with orientation 6, pixel (0, 0) lands at (h - 1 - 0, 0) = (1, 0), the top right corner of the
// upright 2 x 3 picture.
Landing UprightPlace(int orientation, std::uint32_t x, std::uint32_t y, std::uint32_t w,
                     std::uint32_t h) {
    switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {h - 1 - y, x};
    case 7: return {h - 1 - y, w - 1 - x};
    case 8: return {y, w - 1 - x};
    default: return {x, y};
    }
}

bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

namespace {

// Turning keeps the number of pixels, so the byte count carries over unchanged even when the sides
// swap.
RgbImage SizedFor(const RgbImage& picture, int orientation) {
    RgbImage turned;
    turned.width = SwapsSides(orientation) ? picture.height : picture.width;
    turned.height = SwapsSides(orientation) ? picture.width : picture.height;
    turned.pixels.resize(picture.pixels.size());
    return turned;
}

} // namespace

RgbImage UprightReference(const RgbImage& stored, int orientation) {
    RgbImage upright = SizedFor(stored, orientation);
    for (std::uint32_t y = 0; y < stored.height; ++y) {
        for (std::uint32_t x = 0; x < stored.width; ++x) {
            const Landing at = UprightPlace(orientation, x, y, stored.width, stored.height);
            std::copy_n(stored.Row(y) + std::size_t{x} * 3, 3,
                        upright.Row(at.y) + std::size_t{at.x} * 3);
        }
    }
    return upright;
}

RgbImage StoredForUpright(const RgbImage& upright, int orientation) {
    RgbImage stored = SizedFor(upright, orientation);
    for (std::uint32_t y = 0; y < stored.height; ++y) {
        for (std::uint32_t x = 0; x < stored.width; ++x) {
            // The mapping runs from stored to upright, so this reads through it where
            // UprightReference writes through it; no inverse mapping is needed.
            const Landing at = UprightPlace(orientation, x, y, stored.width, stored.height);
            std::copy_n(upright.Row(at.y) + std::size_t{at.x} * 3, 3,
                        stored.Row(y) + std::size_t{x} * 3);
        }
    }
    return stored;
}

double Psnr(const RgbImage& made, const RgbImage& reference) {
    // The loop indexes reference by made's length, so the sizes have to agree first.
    if (made.width != reference.width || made.height != reference.height)
        throw std::invalid_argument("pictures of different sizes");
    double squares = 0;
    for (std::size_t i = 0; i < made.pixels.size(); ++i) {
        const double difference = static_cast<double>(made.pixels[i]) - reference.pixels[i];
        squares += difference * difference;
    }
    // Equal pictures would divide by zero below.
    if (squares == 0) return std::numeric_limits<double>::infinity();
    // A difference of 1 in every byte makes squares equal the byte count, giving 10 *
    // log10(65025), about 48.1 dB.
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(made.pixels.size()) / squares);
}

} // namespace orvanel::test

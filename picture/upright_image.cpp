// Turning a picture held in memory upright, pixel by pixel.
#include "picture/upright_image.h"

#include <algorithm>

namespace orvanel {

// Maps pixels between stored and upright places, the point mapping going forward and the image
// copy going backward, so the two must stay inverses of each other.
bool IsTurned(const PictureTurn& turn) {
    return turn.swapsSides || turn.mirrorsAcross || turn.mirrorsDown;
}

// Mirrors along the stored sides first, then swaps: in a 3 x 2 picture with swapsSides and
// mirrorsAcross, stored (0, 1) lands at (1, 2). x and y must lie inside the picture, or the
// subtraction wraps.
PixelPlace UprightPlaceOf(const PictureTurn& turn, std::uint32_t x, std::uint32_t y,
                          std::uint32_t width, std::uint32_t height) {
    const std::uint32_t across = turn.mirrorsAcross ? width - 1 - x : x;
    const std::uint32_t down = turn.mirrorsDown ? height - 1 - y : y;
    if (turn.swapsSides) return PixelPlace{down, across};
    return PixelPlace{across, down};
}

RgbImage UprightImage(const RgbImage& stored, const PictureTurn& turn) {
    const TurnedSize size = UprightSize(turn, stored.width, stored.height);
    RgbImage upright;
    upright.width = size.width;
    upright.height = size.height;
    upright.pixels.resize(stored.pixels.size());
    for (std::uint32_t y = 0; y < upright.height; ++y) {
        unsigned char* to = upright.Row(y);
        for (std::uint32_t x = 0; x < upright.width; ++x, to += 3) {
            // The reverse order, swap before mirror: upright (1, 2) of that example gives across
            // 2, mirrored to 0, and down 1.
            std::uint32_t across = turn.swapsSides ? y : x;
            std::uint32_t down = turn.swapsSides ? x : y;
            if (turn.mirrorsAcross) across = stored.width - 1 - across;
            if (turn.mirrorsDown) down = stored.height - 1 - down;
            const unsigned char* from = stored.Row(down) + std::size_t{across} * 3;
            std::copy_n(from, 3, to);
        }
    }
    return upright;
}

} // namespace orvanel

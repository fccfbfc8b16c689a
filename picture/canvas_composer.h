// Laying a picture out on a canvas of the screen's size as a desktop shows it: tiled, placed at
// its own size on a background colour, or scaled to cover the canvas.
#pragma once

#include "picture/pixel_order.h"
#include "picture/rgb_colour.h"
#include "picture/rgb_image.h"

#include <cstdint>
#include <optional>

namespace orvanel {

enum class CanvasFill {
    Tiled,  // repeated across the canvas, one tile's top-left at the origin (0,0 when none)
    Placed, // at its own size, its top-left at the origin, or centred when none; cropped
    Cover,  // scaled to cover the canvas, aspect ratio kept, centred, cropped; no origin
};

struct CanvasOrigin {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

struct CanvasLayout {
    CanvasFill fill = CanvasFill::Cover;
    std::optional<CanvasOrigin> origin;
    Rgb background; // where a placed picture leaves the canvas uncovered
};

// Where a picture's top-left pixel lands on the canvas along one side: the origin given, or the
// picture centred, an odd difference of one pixel going to the right or bottom.
std::int64_t PlacedStart(std::optional<std::int64_t> origin, std::uint32_t pictureLength,
                         std::uint32_t canvasLength);

// Takes the picture's rows in order and builds the canvas of a tiled or placed picture (a
// covering one is the cover resampler's, cover_resampler.h).
class CanvasComposer {
public:
    // Raises std::bad_alloc when the canvas could not be held in one block, and
    // std::invalid_argument for a covering layout.
    CanvasComposer(std::uint32_t pictureWidth, std::uint32_t pictureHeight, PixelOrder order,
                   std::uint32_t canvasWidth, std::uint32_t canvasHeight,
                   const CanvasLayout& layout);

    // The next picture row: pictureWidth pixels in the order given.
    void AddRow(const unsigned char* row);
    // The finished canvas, once every picture row has been added.
    RgbImage Take();

private:
    void AddPlacedRow(const unsigned char* row, std::int64_t at);
    void AddTiledRow(const unsigned char* row, std::int64_t at);
    void CopyAcross(const unsigned char* row, unsigned char* canvasRow) const;

    std::uint32_t pictureWidth_;
    std::uint32_t pictureHeight_;
    PixelOrder order_;
    CanvasFill fill_;
    CanvasOrigin start_; // Tiled: the phase in [0, picture side); Placed: the picture's top-left
    std::uint32_t rowsAdded_ = 0;
    RgbImage canvas_;
};

} // namespace orvanel

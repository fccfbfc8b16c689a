// Composing the canvas row by row: a tiled or placed picture's rows are copied where they land.
#include "picture/canvas_composer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace orvanel {

namespace {

// The phase of a tiling along one side: where in [0, length) a tile starts, for a tile that
// starts at origin.
std::int64_t TilePhase(std::int64_t origin, std::uint32_t length) {
    // The length widens to signed 64 bits, so the remainder keeps the origin's sign; a negative
    // one needs one more length to land in range: origin -30 with length 100 gives -30, then 70.
    const std::int64_t phase = origin % length;
    return phase < 0 ? phase + length : phase;
}

} // namespace

std::int64_t PlacedStart(std::optional<std::int64_t> origin, std::uint32_t pictureLength,
                         std::uint32_t canvasLength) {
    if (origin) return *origin;
    // Both sides are widened to signed first, because a picture larger than the canvas has to give
    // a negative start: picture 7 on canvas 4 gives -3 / 2 = -1, cropping one pixel before the
    // canvas and two after it.
    return (std::int64_t{canvasLength} - std::int64_t{pictureLength}) / 2;
}

CanvasComposer::CanvasComposer(std::uint32_t pictureWidth, std::uint32_t pictureHeight,
                               PixelOrder order, std::uint32_t canvasWidth,
                               std::uint32_t canvasHeight, const CanvasLayout& layout)
    : pictureWidth_(pictureWidth), pictureHeight_(pictureHeight), order_(order),
      fill_(layout.fill) {
    if (pictureWidth == 0 || pictureHeight == 0 || canvasWidth == 0 || canvasHeight == 0) {
        throw std::invalid_argument("empty picture or canvas");
    }
    const std::optional<CanvasOrigin>& origin = layout.origin;
    switch (fill_) {
    case CanvasFill::Tiled: {
        const CanvasOrigin given = origin.value_or(CanvasOrigin{});
        start_ = CanvasOrigin{TilePhase(given.x, pictureWidth), TilePhase(given.y, pictureHeight)};
        break;
    }
    case CanvasFill::Placed:
        start_ =
            CanvasOrigin{PlacedStart(origin ? std::optional<std::int64_t>(origin->x) : std::nullopt,
                                     pictureWidth, canvasWidth),
                         PlacedStart(origin ? std::optional<std::int64_t>(origin->y) : std::nullopt,
                                     pictureHeight, canvasHeight)};
        break;
    case CanvasFill::Cover: throw std::invalid_argument("a covering layout");
    }
    const std::uint64_t canvasPixels = std::uint64_t{canvasWidth} * canvasHeight;
    if (canvasPixels > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 3) {
        throw std::bad_alloc();
    }
    canvas_.width = canvasWidth;
    canvas_.height = canvasHeight;
    canvas_.pixels.resize(static_cast<std::size_t>(canvasPixels * 3));
    for (std::size_t at = 0; at < canvas_.pixels.size(); at += 3) {
        canvas_.pixels[at] = layout.background.red;
        canvas_.pixels[at + 1] = layout.background.green;
        canvas_.pixels[at + 2] = layout.background.blue;
    }
}

// Tiled: the tile's column under the canvas's first column, then whole runs of the tile.
void CanvasComposer::CopyAcross(const unsigned char* row, unsigned char* canvasRow) const {
    const std::int64_t canvasWidth = canvas_.width;
    const std::size_t pixelBytes = BytesPerPixel(order_);
    // With a tile 100 wide and phase 30, canvas column 0 shows tile column 70; a run of 30
    // follows, and the next tile starts at canvas column 30. The remainder turns phase 0 into
    // column 0 instead of 100.
    std::int64_t column = (pictureWidth_ - start_.x) % pictureWidth_;
    for (std::int64_t x = 0; x < canvasWidth;) {
        const std::int64_t run = std::min<std::int64_t>(pictureWidth_ - column, canvasWidth - x);
        CopyAsRgb(row + static_cast<std::size_t>(column) * pixelBytes, order_,
                  static_cast<std::size_t>(run), canvasRow + x * 3);
        x += run;
        column = 0;
    }
}

void CanvasComposer::AddRow(const unsigned char* row) {
    const std::int64_t at = rowsAdded_++;
    switch (fill_) {
    case CanvasFill::Tiled: AddTiledRow(row, at); return;
    case CanvasFill::Placed: AddPlacedRow(row, at); return;
    case CanvasFill::Cover: break;
    }
    throw std::logic_error("a covering layout");
}

// Placed: the part of the row that lands on the canvas, if any.
void CanvasComposer::AddPlacedRow(const unsigned char* row, std::int64_t at) {
    const std::int64_t canvasWidth = canvas_.width;
    const std::int64_t y = start_.y + at;
    const std::int64_t from = std::max<std::int64_t>(0, start_.x);
    const std::int64_t to = std::min<std::int64_t>(canvasWidth, start_.x + pictureWidth_);
    if (y < 0 || y >= std::int64_t{canvas_.height} || from >= to) return;
    CopyAsRgb(row + static_cast<std::size_t>(from - start_.x) * BytesPerPixel(order_), order_,
              static_cast<std::size_t>(to - from),
              canvas_.Row(static_cast<std::uint32_t>(y)) + from * 3);
}

// Tiled: the row's first place on the canvas is made from it, the places below copied from there.
void CanvasComposer::AddTiledRow(const unsigned char* row, std::int64_t at) {
    const std::int64_t canvasHeight = canvas_.height;
    const std::int64_t first = (start_.y + at) % pictureHeight_;
    if (first >= canvasHeight) return;
    const unsigned char* made = canvas_.Row(static_cast<std::uint32_t>(first));
    CopyAcross(row, canvas_.Row(static_cast<std::uint32_t>(first)));
    for (std::int64_t y = first + pictureHeight_; y < canvasHeight; y += pictureHeight_)
        std::memcpy(canvas_.Row(static_cast<std::uint32_t>(y)), made,
                    std::size_t{canvas_.width} * 3);
}

RgbImage CanvasComposer::Take() {
    // Moving the canvas out leaves the composer without it, so this is the last call to make on
    // it.
    if (rowsAdded_ < pictureHeight_) throw std::logic_error("picture rows missing");
    return std::move(canvas_);
}

} // namespace orvanel

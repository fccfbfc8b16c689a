// Building a picture's canvas from its rows: covering through the resampler, tiled or placed
// through the composer.
#include "picture/laid_out_canvas.h"

#include "picture/upright_image.h"

#include <stdexcept>

namespace orvanel {

namespace {

// Where the picture's top-left lands along one side of the canvas as stored: the upright start
// measured from the other end when that side is mirrored.
std::int64_t StoredStart(std::int64_t upright, bool mirrored, std::uint32_t pictureLength,
                         std::uint32_t canvasLength) {
    if (!mirrored) return upright;
    return std::int64_t{canvasLength} - std::int64_t{pictureLength} - upright;
}

// The layout of the stored picture on the canvas as stored, which turned upright gives the
// upright picture's layout on the canvas: the same fill, and the upright picture's start turned
// back (a centred picture's too, so that an odd pixel goes where it goes upright).
CanvasLayout StoredLayout(const CanvasLayout& layout, const PictureTurn& turn, std::uint32_t width,
                          std::uint32_t height, std::uint32_t canvasWidth,
                          std::uint32_t canvasHeight) {
    CanvasLayout stored = layout;
    if (layout.fill == CanvasFill::Cover) return stored;
    const TurnedSize upright = UprightSize(turn, width, height);
    CanvasOrigin start = layout.origin.value_or(CanvasOrigin{});
    if (layout.fill == CanvasFill::Placed) {
        const std::optional<CanvasOrigin>& origin = layout.origin;
        start =
            CanvasOrigin{PlacedStart(origin ? std::optional<std::int64_t>(origin->x) : std::nullopt,
                                     upright.width, canvasWidth),
                         PlacedStart(origin ? std::optional<std::int64_t>(origin->y) : std::nullopt,
                                     upright.height, canvasHeight)};
    }
    const std::int64_t across = turn.swapsSides ? start.y : start.x;
    const std::int64_t down = turn.swapsSides ? start.x : start.y;
    const std::uint32_t storedCanvasWidth = turn.swapsSides ? canvasHeight : canvasWidth;
    const std::uint32_t storedCanvasHeight = turn.swapsSides ? canvasWidth : canvasHeight;
    stored.origin = CanvasOrigin{StoredStart(across, turn.mirrorsAcross, width, storedCanvasWidth),
                                 StoredStart(down, turn.mirrorsDown, height, storedCanvasHeight)};
    return stored;
}

} // namespace

// Passes a picture's rows to one of two builders and returns the canvas it makes. Begin picks the
// resampler or the composer from the layout's fill, and from then on AddRow and Take go to
// whichever optional holds a value. Calls run Begin, AddRow for each row, Take; without a Begin
// the other two throw std::logic_error.
LaidOutCanvas::LaidOutCanvas(std::uint32_t canvasWidth, std::uint32_t canvasHeight,
                             const CanvasLayout& layout)
    : canvasWidth_(canvasWidth), canvasHeight_(canvasHeight), layout_(layout) {}

void LaidOutCanvas::Begin(std::uint32_t width, std::uint32_t height, PixelOrder order,
                          PictureTurn turn) {
    if (cover_ || composer_) throw std::logic_error("picture already begun");
    turn_ = turn;
    const std::uint32_t storedWidth = turn.swapsSides ? canvasHeight_ : canvasWidth_;
    const std::uint32_t storedHeight = turn.swapsSides ? canvasWidth_ : canvasHeight_;
    switch (layout_.fill) {
    case CanvasFill::Cover: cover_.emplace(width, height, order, storedWidth, storedHeight); return;
    case CanvasFill::Tiled:
    case CanvasFill::Placed:
        composer_.emplace(width, height, order, storedWidth, storedHeight,
                          StoredLayout(layout_, turn, width, height, canvasWidth_, canvasHeight_));
        return;
    }
    throw std::logic_error("no such layout");
}

void LaidOutCanvas::AddRow(const unsigned char* row) {
    if (cover_) {
        cover_->AddRow(row);
    } else if (composer_) {
        composer_->AddRow(row);
    } else {
        throw std::logic_error("picture not begun");
    }
}

RgbImage LaidOutCanvas::Take() {
    if (!cover_ && !composer_) throw std::logic_error("picture not begun");
    RgbImage stored = cover_ ? cover_->Take() : composer_->Take();
    if (!IsTurned(turn_)) return stored;
    return UprightImage(stored, turn_);
}

RgbImage LaidOutCanvasOf(const RgbImage& picture, std::uint32_t canvasWidth,
                         std::uint32_t canvasHeight, const CanvasLayout& layout,
                         const PictureTurn& turn) {
    LaidOutCanvas canvas(canvasWidth, canvasHeight, layout);
    canvas.Begin(picture.width, picture.height, PixelOrder::Rgb, turn);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        canvas.AddRow(picture.Row(y));
    return canvas.Take();
}

} // namespace orvanel

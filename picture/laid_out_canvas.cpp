// Building a picture's canvas from its rows: covering through the resampler, tiled or placed
// through the composer.
#include "picture/laid_out_canvas.h"

#include <stdexcept>

namespace orvanel {

LaidOutCanvas::LaidOutCanvas(std::uint32_t canvasWidth, std::uint32_t canvasHeight,
                             const CanvasLayout& layout)
    : canvasWidth_(canvasWidth), canvasHeight_(canvasHeight), layout_(layout) {}

void LaidOutCanvas::Begin(std::uint32_t width, std::uint32_t height, PixelOrder order) {
    if (cover_ || composer_) throw std::logic_error("picture already begun");
    switch (layout_.fill) {
    case CanvasFill::Cover:
        cover_.emplace(width, height, order, canvasWidth_, canvasHeight_);
        return;
    case CanvasFill::Tiled:
    case CanvasFill::Placed:
        composer_.emplace(width, height, order, canvasWidth_, canvasHeight_, layout_);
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
    if (cover_) return cover_->Take();
    if (composer_) return composer_->Take();
    throw std::logic_error("picture not begun");
}

RgbImage LaidOutCanvasOf(const RgbImage& picture, std::uint32_t canvasWidth,
                         std::uint32_t canvasHeight, const CanvasLayout& layout) {
    LaidOutCanvas canvas(canvasWidth, canvasHeight, layout);
    canvas.Begin(picture.width, picture.height, PixelOrder::Rgb);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        canvas.AddRow(picture.Row(y));
    return canvas.Take();
}

} // namespace orvanel

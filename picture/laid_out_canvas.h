// The canvas a layout gives a picture (canvas_composer.h, cover_resampler.h), built from its rows
// as they are decoded or read.
#pragma once

#include "picture/canvas_composer.h"
#include "picture/cover_resampler.h"
#include "picture/picture_row_sink.h"
#include "picture/rgb_image.h"

#include <cstdint>
#include <optional>

namespace orvanel {

class LaidOutCanvas : public PictureRowSink {
public:
    LaidOutCanvas(std::uint32_t canvasWidth, std::uint32_t canvasHeight,
                  const CanvasLayout& layout);

    // Raises what the composer or the resampler raises for the picture and the canvas.
    void Begin(std::uint32_t width, std::uint32_t height, PixelOrder order) override;
    void AddRow(const unsigned char* row) override;
    // The finished canvas, once every row of the picture has been added.
    RgbImage Take();

private:
    std::uint32_t canvasWidth_;
    std::uint32_t canvasHeight_;
    CanvasLayout layout_;
    std::optional<CoverResampler> cover_;
    std::optional<CanvasComposer> composer_;
};

// The canvas of a picture held in memory.
RgbImage LaidOutCanvasOf(const RgbImage& picture, std::uint32_t canvasWidth,
                         std::uint32_t canvasHeight, const CanvasLayout& layout);

} // namespace orvanel

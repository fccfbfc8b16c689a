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

    // Raises what the composer or the resampler raises for the picture and the canvas. A turned
    // picture is laid out as stored on the canvas turned back, with the layout turned back too,
    // and the canvas is turned upright as it is taken.
    void Begin(std::uint32_t width, std::uint32_t height, PixelOrder order,
               PictureTurn turn) override;
    void AddRow(const unsigned char* row) override;
    // The finished canvas, once every row of the picture has been added.
    RgbImage Take();

private:
    std::uint32_t canvasWidth_;
    std::uint32_t canvasHeight_;
    CanvasLayout layout_;
    PictureTurn turn_;
    std::optional<CoverResampler> cover_;
    std::optional<CanvasComposer> composer_;
};

// The canvas of a picture held in memory, stored as the turn says.
RgbImage LaidOutCanvasOf(const RgbImage& picture, std::uint32_t canvasWidth,
                         std::uint32_t canvasHeight, const CanvasLayout& layout,
                         const PictureTurn& turn = {});

} // namespace orvanel

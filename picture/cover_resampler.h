// Scaling a picture to cover a screen: its aspect ratio kept, centred, the overflow cropped,
// every screen pixel the area average of the source pixels under it.
#pragma once

#include "picture/pixel_order.h"
#include "picture/rgb_image.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace orvanel {

// Takes the source's rows in order and builds the screen-sized picture.
class CoverResampler {
public:
    // Raises std::bad_alloc when the screen-sized picture could not be held in one block.
    CoverResampler(std::uint32_t sourceWidth, std::uint32_t sourceHeight, PixelOrder order,
                   std::uint32_t screenWidth, std::uint32_t screenHeight);

    // The next source row: sourceWidth pixels in the order given.
    void AddRow(const unsigned char* row);
    // The finished picture, once every source row has been added.
    RgbImage Take();

    // The source pixels one screen pixel spans along one axis, with their weights (summing
    // to 1).
    struct Span {
        std::uint32_t first = 0;
        std::vector<float> weights;
    };
    // A screen column's span as the rows are averaged across: every pixel between the first
    // and the last lies wholly under the screen pixel, so they share one weight.
    struct Column {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        float firstWeight = 0;
        float lastWeight = 0;
    };

private:
    void EmitRowsEndingBefore(std::uint32_t sourceRow);
    void DropRowsBefore(std::uint32_t sourceRow);

    PixelOrder order_;
    std::vector<Column> columns_;
    float innerWeight_ = 0; // the weight of a source pixel wholly under a screen pixel
    std::vector<Span> rows_;
    std::uint32_t sourceRowsAdded_ = 0;
    std::uint32_t rowsDone_ = 0;
    // Source rows averaged across that a screen row still needs, oldest first, and rows no
    // longer needed, kept for reuse.
    std::deque<std::vector<float>> pending_;
    std::vector<std::vector<float>> spare_;
    std::uint32_t firstPendingRow_ = 0;
    std::vector<float> sum_; // a screen row being averaged down
    RgbImage result_;
};

} // namespace orvanel

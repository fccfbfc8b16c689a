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

    // A screen column's span, in weights of 2^24 for 1: every pixel between the first and the
    // last lies wholly under the screen pixel, so they share one weight.
    struct Column {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t firstWeight = 0;
        std::uint32_t lastWeight = 0;
    };
    // A screen row's span, in weights of 2^12 that sum to 2^12 exactly.
    struct Row {
        std::uint32_t first = 0;
        std::vector<std::uint16_t> weights;
    };

private:
    void EmitRow(const std::vector<std::uint32_t>& sums);

    PixelOrder order_;
    std::vector<Column> columns_;
    std::uint32_t innerWeight_ = 0; // a source pixel's wholly under a screen pixel, of 2^24
    std::vector<Row> rows_;
    std::size_t cropFrom_ = 0; // the first byte of a source row that any column takes
    std::size_t cropBytes_ = 0;
    std::uint32_t sourceRowsAdded_ = 0;
    std::uint32_t rowsDone_ = 0;
    // The byte sums, weighted down, of the screen rows begun and not yet finished, oldest first,
    // and sums no longer needed, kept for reuse.
    std::deque<std::vector<std::uint32_t>> open_;
    std::vector<std::vector<std::uint32_t>> spare_;
    RgbImage result_;
};

} // namespace orvanel

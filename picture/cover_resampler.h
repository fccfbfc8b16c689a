// Scaling a picture to cover a screen: its aspect ratio kept, centred, the overflow cropped,
// every screen pixel the area average of the source pixels under it.
#pragma once

#include "picture/rgb_image.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace orvanel {

// The smallest scale in eighths (1 to 8) at which a width x height picture still covers a
// screenWidth x screenHeight screen; 8 when the picture is smaller than the screen.
int CoverScaleInEighths(std::uint32_t width, std::uint32_t height, std::uint32_t screenWidth,
                        std::uint32_t screenHeight);

// Takes the source's rows in order and builds the screen-sized picture.
class CoverResampler {
public:
    // Raises std::bad_alloc when the screen-sized picture could not be held in one block.
    CoverResampler(std::uint32_t sourceWidth, std::uint32_t sourceHeight, std::uint32_t screenWidth,
                   std::uint32_t screenHeight);

    // The next source row: sourceWidth pixels of red, green, blue.
    void AddRow(const unsigned char* rgb);
    // The finished picture, once every source row has been added.
    RgbImage Take();

    // The source pixels one screen pixel spans along one axis, with their weights (summing
    // to 1).
    struct Span {
        std::uint32_t first = 0;
        std::vector<float> weights;
    };

private:
    void EmitRowsEndingBefore(std::uint32_t sourceRow);

    std::vector<Span> columns_;
    std::vector<Span> rows_;
    std::uint32_t sourceRowsAdded_ = 0;
    std::uint32_t rowsDone_ = 0;
    // Horizontally resampled source rows that a screen row still needs, oldest first.
    std::deque<std::vector<float>> pending_;
    std::uint32_t firstPendingRow_ = 0;
    RgbImage result_;
};

} // namespace orvanel

// Where a picture's rows go as they are decoded or read, besides the file being made of them.
#pragma once

#include "picture/exif_orientation.h"
#include "picture/pixel_order.h"

#include <cstdint>

namespace orvanel {

class PictureRowSink {
public:
    virtual ~PictureRowSink() = default;
    // Called once, before the first row, with the picture's size and its rows' pixel order as
    // stored, and the turn that makes it upright.
    virtual void Begin(std::uint32_t width, std::uint32_t height, PixelOrder order,
                       PictureTurn turn) = 0;
    // The next stored row, top first: width pixels in the order Begin named.
    virtual void AddRow(const unsigned char* row) = 0;
};

} // namespace orvanel

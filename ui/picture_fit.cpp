// Where a picture goes in a preview box.
#include "ui/picture_fit.h"

#include <algorithm>
#include <cstdint>

namespace orvanel {

Bounds FitPicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) {
        return Bounds{0, 0, 0, 0};
    }
    std::int64_t width = pictureWidth;
    std::int64_t height = pictureHeight;
    if (width > boxWidth || height > boxHeight) {
        // Scale by the smaller of boxWidth / width and boxHeight / height.
        if (static_cast<std::int64_t>(boxWidth) * height <=
            static_cast<std::int64_t>(boxHeight) * width) {
            height = std::max<std::int64_t>(1, height * boxWidth / width);
            width = boxWidth;
        } else {
            width = std::max<std::int64_t>(1, width * boxHeight / height);
            height = boxHeight;
        }
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    return Bounds{(boxWidth - w) / 2, (boxHeight - h) / 2, w, h};
}

} // namespace orvanel

// Where a picture goes in a preview box: shrunk to fit with its aspect ratio kept, centred.
#pragma once

namespace orvanel {

struct Placement {
    int left;
    int top;
    int width;
    int height;
};

// The place of a pictureWidth x pictureHeight picture in a boxWidth x boxHeight box, relative to
// the box: a picture larger than the box in either direction is shrunk until it fits, keeping
// its aspect ratio (at least one pixel each way); a smaller one keeps its size. Either way it
// is centred. An empty picture or box gives an empty placement.
Placement FitPicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);

} // namespace orvanel

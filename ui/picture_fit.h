// Where a picture goes in a preview box: shrunk to fit with its aspect ratio kept, centred.
#pragma once

#include "platform/bounds.h"

namespace orvanel {

// The place of a pictureWidth x pictureHeight picture in a boxWidth x boxHeight box, relative to
// the box: a picture larger than the box in either direction is shrunk until it fits, keeping
// its aspect ratio (at least one pixel each way); a smaller one keeps its size. Either way it
// is centred. An empty picture or box gives an empty placement.
Bounds FitPicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);

} // namespace orvanel

// The Exif Orientation tag of a photo: how its stored pixels are turned and mirrored to stand as
// photo viewers show them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvanel {

// The tag's eight values, named by what the stored picture needs to stand upright.
enum class ExifOrientation : std::uint8_t {
    Upright = 1,            // as stored (also when the tag is missing or not one of these)
    Mirrored = 2,           // mirrored left to right
    UpsideDown = 3,         // turned half round
    MirroredUpsideDown = 4, // mirrored top to bottom
    Transposed = 5,         // mirrored across the diagonal from top-left to bottom-right
    TurnedRight = 6,        // turned a quarter clockwise
    Transversed = 7,        // mirrored across the diagonal from top-right to bottom-left
    TurnedLeft = 8,         // turned a quarter anticlockwise
};

// How an upright pixel is found in the stored picture: the upright picture's column and row
// (x, y) are swapped when swapsSides, then taken from the far side of each stored side that is
// mirrored.
struct PictureTurn {
    bool swapsSides = false;
    bool mirrorsAcross = false; // along the stored rows
    bool mirrorsDown = false;   // along the stored columns
};

[[nodiscard]] PictureTurn TurnOf(ExifOrientation orientation);

// Whether an APP1 segment's payload is Exif data (APP1 holds XMP too).
[[nodiscard]] bool IsExifPayload(const unsigned char* payload, std::size_t size);

// The orientation an Exif APP1 segment's payload (starting "Exif\0\0") gives in its first image
// directory; Upright for anything else, including payloads cut short or out of bounds.
[[nodiscard]] ExifOrientation ExifOrientationOf(const unsigned char* payload, std::size_t size);

// The upright picture's size from the stored one's.
struct TurnedSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
[[nodiscard]] TurnedSize UprightSize(const PictureTurn& turn, std::uint32_t storedWidth,
                                     std::uint32_t storedHeight);

} // namespace orvanel

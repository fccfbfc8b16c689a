// Reading the Exif Orientation tag and what each of its values does to the stored pixels.
#include "picture/exif_orientation.h"

#include <cstring>
#include <optional>

namespace orvanel {

namespace {

// The array is sized 6 and filled by hand, so sizeof is the whole prefix with both zero bytes and
// no string terminator. The TIFF data starts right after it.
constexpr unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kTiffHeaderSize = 8;
constexpr std::size_t kEntrySize = 12;

// The TIFF structure's numbers in its own byte order, every read checked against its size.
class TiffReader {
public:
    TiffReader(const unsigned char* tiff, std::size_t size, bool bigEndian)
        : tiff_(tiff), size_(size), bigEndian_(bigEndian) {}

    // Gives nothing when the field would run past the end. The position is tested first, so size_
    // - at cannot wrap below zero, and at + bytes is never formed before the test. At most 4 bytes
    // fit the result.
    std::optional<std::uint32_t> Number(std::size_t at, std::size_t bytes) const {
        if (at > size_ || bytes > size_ - at) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            // Takes the most significant byte first in either order: 12 01 in a little-endian file
            // reads index 1, then 0, and gives 0x0112.
            const std::size_t from = bigEndian_ ? i : bytes - 1 - i;
            value = (value << 8) | tiff_[at + from];
        }
        return value;
    }

private:
    const unsigned char* tiff_;
    std::size_t size_;
    bool bigEndian_;
};

} // namespace

// For TurnedRight, upright (x, y) comes from stored column y and row height - 1 - x, so the
// upright top-left corner is the stored bottom-left one.
PictureTurn TurnOf(ExifOrientation orientation) {
    switch (orientation) {
    case ExifOrientation::Upright: return {false, false, false};
    case ExifOrientation::Mirrored: return {false, true, false};
    case ExifOrientation::UpsideDown: return {false, true, true};
    case ExifOrientation::MirroredUpsideDown: return {false, false, true};
    case ExifOrientation::Transposed: return {true, false, false};
    case ExifOrientation::TurnedRight: return {true, false, true};
    case ExifOrientation::Transversed: return {true, true, true};
    case ExifOrientation::TurnedLeft: return {true, true, false};
    }
    // Reached only by a value outside the enum; the default members leave the picture as stored.
    return {};
}

bool IsExifPayload(const unsigned char* payload, std::size_t size) {
    return size >= sizeof kExifHeader && std::memcmp(payload, kExifHeader, sizeof kExifHeader) == 0;
}

ExifOrientation ExifOrientationOf(const unsigned char* payload, std::size_t size) {
    if (!IsExifPayload(payload, size)) return ExifOrientation::Upright;
    const unsigned char* tiff = payload + sizeof kExifHeader;
    const std::size_t tiffSize = size - sizeof kExifHeader;
    if (tiffSize < kTiffHeaderSize) return ExifOrientation::Upright;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        bigEndian = true;
    } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
        return ExifOrientation::Upright;
    }
    const TiffReader reader(tiff, tiffSize, bigEndian);
    // An empty optional never equals a number, so a failed read is refused here too, as it is in
    // the type and count tests below.
    if (reader.Number(2, 2) != 42u) return ExifOrientation::Upright;
    // The offset counts from the TIFF header, not from the payload's start, which is why the
    // reader was given tiff.
    const std::optional<std::uint32_t> directory = reader.Number(4, 4);
    if (!directory) return ExifOrientation::Upright;
    const std::optional<std::uint32_t> entries = reader.Number(*directory, 2);
    if (!entries) return ExifOrientation::Upright;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        // The entries follow the two-byte count: with the directory at 8, entry 1 starts at 8 + 2
        // + 12 = 22.
        const std::size_t entry = std::size_t{*directory} + 2 + std::size_t{i} * kEntrySize;
        const std::optional<std::uint32_t> tag = reader.Number(entry, 2);
        if (!tag) return ExifOrientation::Upright;
        if (*tag != kOrientationTag) continue;
        // A single short fills the first two bytes of the four-byte value field in both byte
        // orders, so two bytes are read, not four.
        const std::optional<std::uint32_t> value = reader.Number(entry + 8, 2);
        if (reader.Number(entry + 2, 2) != kShortType || reader.Number(entry + 4, 4) != 1u ||
            !value || *value < 1 || *value > 8) {
            return ExifOrientation::Upright;
        }
        // The cast relies on the enum's numbers being the tag's own 1 to 8. The first orientation
        // entry decides; later ones are not looked at.
        return static_cast<ExifOrientation>(*value);
    }
    return ExifOrientation::Upright;
}

// Mirroring leaves the size alone: 4000 by 3000 becomes 3000 by 4000 only when the sides are
// swapped.
TurnedSize UprightSize(const PictureTurn& turn, std::uint32_t storedWidth,
                       std::uint32_t storedHeight) {
    if (turn.swapsSides) return {storedHeight, storedWidth};
    return {storedWidth, storedHeight};
}

} // namespace orvanel

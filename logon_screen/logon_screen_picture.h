// The pictures the newer logon screens show, prepared from the chosen picture.
#pragma once

#include "picture/jpeg_decoder.h"
#include "picture/rgb_image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvanel {

// Windows 7 refuses an OEM logon background of this many bytes or more.
constexpr std::size_t kOemBackgroundLimit = 256000;
// The quality a bitmap is encoded at for the lock screen.
constexpr int kLockScreenQuality = 95;

struct ScreenSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The picture scaled to cover the screen (aspect ratio kept, centred, cropped). A JPEG is
// decoded with libjpeg's DCT scaling at the smallest scale that still covers the screen.
RgbImage CoverFromJpeg(FileBytes jpeg, ScreenSize screen);
RgbImage CoverFromImage(const RgbImage& picture, ScreenSize screen);

struct EncodedPicture {
    std::vector<unsigned char> bytes;
    int quality = 0;
};

// The picture as a baseline JPEG at the highest quality that stays below limit bytes; none when
// even the lowest quality does not.
std::optional<EncodedPicture> EncodeBelowLimit(const RgbImage& picture, std::size_t limit);

} // namespace orvanel

// Preparing the logon screens' pictures: cover scaling and the quality search.
#include "wallpaper/logon_screen_picture.h"

#include "wallpaper/cover_resampler.h"
#include "wallpaper/jpeg_codec.h"

#include <memory>

namespace orvanel {

// Prepares logon pictures that cover the screen and finds the best JPEG quality below a size
// limit. Both cover functions feed rows from top to bottom into a CoverResampler and take the
// finished picture at the end; the JPEG path first lets libjpeg shrink the picture in eighths, so
// fewer pixels need resampling.
RgbImage CoverFromJpeg(const unsigned char* jpeg, std::size_t size, ScreenSize screen) {
    std::unique_ptr<CoverResampler> resampler;
    DecodeJpegScaled(
        jpeg, size,
        [&](const JpegSize& full) {
            return CoverScaleInEighths(full.width, full.height, screen.width, screen.height);
        },
        [&](const unsigned char* row, const JpegSize& scaled) {
            // The resampler needs the scaled size, which first becomes known with the first
            // decoded row.
            if (!resampler) {
                resampler = std::make_unique<CoverResampler>(scaled.width, scaled.height,
                                                             screen.width, screen.height);
            }
            resampler->AddRow(row);
        });
    return resampler->Take();
}

RgbImage CoverFromImage(const RgbImage& picture, ScreenSize screen) {
    CoverResampler resampler(picture.width, picture.height, screen.width, screen.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        resampler.AddRow(picture.Row(y));
    return resampler.Take();
}

std::optional<EncodedPicture> EncodeBelowLimit(const RgbImage& picture, std::size_t limit) {
    // The size grows with the quality, so a binary search finds the highest that fits.
    std::optional<EncodedPicture> best;
    // The first try is quality 50; if it fits, the search goes on at 75, otherwise at 25. At most
    // seven encodings cover 1 to 100. A result of exactly limit bytes does not count as fitting.
    int low = 1;
    int high = 100;
    while (low <= high) {
        const int quality = (low + high) / 2;
        std::vector<unsigned char> encoded = EncodeJpeg(picture, quality);
        if (encoded.size() < limit) {
            best = EncodedPicture{std::move(encoded), quality};
            low = quality + 1;
        } else {
            high = quality - 1;
        }
    }
    return best;
}

} // namespace orvanel

// Preparing the logon screens' pictures: cover scaling and the quality search.
#include "logon_screen/logon_screen_picture.h"

#include "picture/cover_resampler.h"
#include "picture/jpeg_encoder.h"

#include <utility>

namespace orvanel {

RgbImage CoverFromJpeg(FileBytes jpeg, ScreenSize screen) {
    JpegDecoder decoder(std::move(jpeg));
    decoder.StartScaled(static_cast<unsigned>(
        CoverScaleInEighths(decoder.Width(), decoder.Height(), screen.width, screen.height)));
    CoverResampler resampler(decoder.OutputWidth(), decoder.OutputHeight(), screen.width,
                             screen.height);
    std::vector<unsigned char> row(std::size_t{decoder.OutputWidth()} * 3);
    unsigned char* const rows[] = {row.data()};
    for (std::uint32_t y = 0; y < decoder.OutputHeight(); ++y) {
        decoder.ReadRows(rows, 1);
        resampler.AddRow(row.data());
    }
    decoder.Finish();
    return resampler.Take();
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

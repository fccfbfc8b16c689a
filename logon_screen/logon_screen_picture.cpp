// Preparing the logon screens' pictures: the layout the options give, the canvas, cover scaling
// and the quality search.
#include "logon_screen/logon_screen_picture.h"

#include "picture/cover_resampler.h"
#include "picture/jpeg_encoder.h"

#include <cctype>
#include <limits>
#include <utility>

namespace orvanel {

namespace {

// The text as a whole decimal integer (a sign allowed) from lowest to highest; none otherwise.
std::optional<std::int64_t> WholeInteger(const std::string& text, std::int64_t lowest,
                                         std::int64_t highest) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
    if (at == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
        value = value * 10 + (text[at] - '0');
        if (value > highest - lowest) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

std::int64_t OriginOf(const std::string& text) {
    return WholeInteger(text, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max())
        .value_or(0);
}

// The highest quality from lowest up that stays below limit bytes; none when lowest does not.
std::optional<EncodedPicture> EncodeBelowLimitFrom(const RgbImage& picture, std::size_t limit,
                                                   int lowest) {
    // The size grows with the quality, so a binary search finds the highest that fits.
    std::optional<EncodedPicture> best;
    int low = lowest;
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

} // namespace

Rgb BackgroundColourOf(const std::string& text) {
    std::uint8_t parts[3] = {};
    std::size_t at = 0;
    for (std::uint8_t& part : parts) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ')
            ++end;
        const std::optional<std::int64_t> value = WholeInteger(text.substr(at, end - at), 0, 255);
        if (!value || text[at] == '+' || text[at] == '-') return Rgb{};
        part = static_cast<std::uint8_t>(*value);
        at = end;
    }
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at != text.size()) return Rgb{};
    return Rgb{parts[0], parts[1], parts[2]};
}

CanvasLayout CanvasLayoutOf(const LogonOptions& options, Rgb background) {
    CanvasLayout layout;
    layout.background = background;
    if (TilesPicture(options)) {
        layout.fill = CanvasFill::Tiled;
    } else if (options.stretch) {
        layout.fill = CanvasFill::Cover;
        return layout;
    } else {
        layout.fill = CanvasFill::Placed;
    }
    if (options.positionGiven)
        layout.origin = CanvasOrigin{OriginOf(options.originX), OriginOf(options.originY)};
    return layout;
}

RgbImage CoverFromImage(const RgbImage& picture, ScreenSize screen) {
    CoverResampler resampler(picture.width, picture.height, PixelOrder::Rgb, screen.width,
                             screen.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        resampler.AddRow(picture.Row(y));
    return resampler.Take();
}

std::optional<EncodedPicture> EncodeBelowLimit(const RgbImage& picture, std::size_t limit) {
    return EncodeBelowLimitFrom(picture, limit, 1);
}

std::optional<EncodedPicture> EncodeOemBackground(const RgbImage& canvas, std::size_t limit) {
    std::optional<EncodedPicture> encoded =
        EncodeBelowLimitFrom(canvas, limit, kOemBackgroundLeastQuality);
    // Seven eighths of the width, then six, down to two: a quarter.
    for (std::uint32_t eighths = 7; !encoded && eighths >= 2; --eighths) {
        const ScreenSize smaller{
            std::max<std::uint32_t>(
                1, static_cast<std::uint32_t>(std::uint64_t{canvas.width} * eighths / 8)),
            std::max<std::uint32_t>(
                1, static_cast<std::uint32_t>(std::uint64_t{canvas.height} * eighths / 8))};
        const RgbImage scaled = CoverFromImage(canvas, smaller);
        encoded =
            EncodeBelowLimitFrom(scaled, limit, eighths == 2 ? 1 : kOemBackgroundLeastQuality);
    }
    return encoded;
}

} // namespace orvanel

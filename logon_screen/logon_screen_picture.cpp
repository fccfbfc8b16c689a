// Preparing the logon screens' pictures: the layout the options give, the canvas, cover scaling
// and the quality search.
#include "logon_screen/logon_screen_picture.h"

#include "picture/cover_resampler.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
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

// libjpeg's scaling of its base tables for a quality, in percent, as jpeg_set_quality scales
// them; a table entry never goes below 1, so quality 100 is taken as 1%.
double TableScale(int quality) {
    return quality < 50 ? 5000.0 / quality : std::max(1.0, 200.0 - 2.0 * quality);
}

// How a photo's size grows as the tables shrink, until two sizes of the picture are known: about
// as the 0.6th power of their scale.
constexpr double kUsualSizeExponent = 0.6;
// Predicted steps before the search halves what is left.
constexpr int kPredictedSteps = 3;

// The highest quality in (fits, tooLarge) that a power law of the tables' scale through the
// sizes seen predicts to stay below limit bytes; the one above fits when none is predicted to.
int PredictedQuality(const EncodedPicture& fits, int tooLarge,
                     std::optional<std::size_t> tooLargeSize, std::size_t limit) {
    double exponent = kUsualSizeExponent;
    if (tooLargeSize && *tooLargeSize > fits.bytes.size()) {
        exponent = std::log(static_cast<double>(*tooLargeSize) / fits.bytes.size()) /
                   std::log(TableScale(fits.quality) / TableScale(tooLarge));
    }
    for (int quality = tooLarge - 1; quality > fits.quality + 1; --quality) {
        const double size =
            fits.bytes.size() * std::pow(TableScale(fits.quality) / TableScale(quality), exponent);
        if (size < static_cast<double>(limit)) return quality;
    }
    return fits.quality + 1;
}

// The highest quality in [fits, tooLarge) that stays below limit bytes. The size grows with the
// quality, so the answer lies between the highest quality that fitted and the lowest that did
// not: each step encodes the quality the sizes seen predict, which usually ends the search in
// three encodings, and after kPredictedSteps the search halves.
EncodedPicture SearchBetween(const RgbImage& picture, std::size_t limit, EncodedPicture fits,
                             int tooLarge, std::optional<std::size_t> tooLargeSize) {
    for (int step = 0; tooLarge - fits.quality > 1; ++step) {
        const int quality = step < kPredictedSteps
                                ? PredictedQuality(fits, tooLarge, tooLargeSize, limit)
                                : (fits.quality + tooLarge) / 2;
        std::vector<unsigned char> encoded = EncodeJpeg(picture, quality, fits.sampling);
        if (encoded.size() < limit) {
            fits = EncodedPicture{std::move(encoded), quality, fits.sampling};
        } else {
            tooLarge = quality;
            tooLargeSize = encoded.size();
        }
    }
    return fits;
}

// The highest quality from lowest up, below tooLarge, that stays below limit bytes; none when
// lowest does not.
std::optional<EncodedPicture> EncodeBelowLimitFrom(const RgbImage& picture, std::size_t limit,
                                                   int lowest, ChromaSampling sampling,
                                                   int tooLarge = 101,
                                                   std::optional<std::size_t> tooLargeSize = {}) {
    std::vector<unsigned char> first = EncodeJpeg(picture, lowest, sampling);
    if (first.size() >= limit) return std::nullopt;
    return SearchBetween(picture, limit, EncodedPicture{std::move(first), lowest, sampling},
                         tooLarge, tooLargeSize);
}

// The quality below tooLarge that the usual power law predicts to stay below limit bytes.
int PredictedBelow(int tooLarge, std::size_t tooLargeSize, std::size_t limit) {
    for (int quality = tooLarge - 1; quality > 1; --quality) {
        const double size =
            static_cast<double>(tooLargeSize) *
            std::pow(TableScale(tooLarge) / TableScale(quality), kUsualSizeExponent);
        if (size < static_cast<double>(limit)) return quality;
    }
    return 1;
}

// The canvas at 4:2:0 scaled down in eighths of its width until it fits at
// kOemBackgroundLeastQuality or better, at a quarter of the width at whatever quality fits.
std::optional<EncodedPicture> EncodeSmallerCanvas(const RgbImage& canvas, std::size_t limit) {
    std::optional<EncodedPicture> encoded;
    // Seven eighths of the width, then six, down to two: a quarter.
    for (std::uint32_t eighths = 7; !encoded && eighths >= 2; --eighths) {
        const ScreenSize smaller{
            std::max<std::uint32_t>(
                1, static_cast<std::uint32_t>(std::uint64_t{canvas.width} * eighths / 8)),
            std::max<std::uint32_t>(
                1, static_cast<std::uint32_t>(std::uint64_t{canvas.height} * eighths / 8))};
        const RgbImage scaled = CoverFromImage(canvas, smaller);
        encoded = EncodeBelowLimitFrom(scaled, limit, eighths == 2 ? 1 : kOemBackgroundLeastQuality,
                                       ChromaSampling::Quarter);
    }
    return encoded;
}

// Where a pixel's centre falls in a side of from pixels stretched to to: the pixel before it
// and the weight of the one after, in 2^16ths, clamped to the first and last pixel.
struct Tap {
    std::uint32_t first = 0;
    std::uint32_t weight = 0;
};
std::vector<Tap> StretchTaps(std::uint32_t from, std::uint32_t to) {
    std::vector<Tap> taps(to);
    for (std::uint32_t i = 0; i < to; ++i) {
        const double at = (i + 0.5) * from / to - 0.5;
        const double clamped = std::clamp(at, 0.0, static_cast<double>(from - 1));
        const auto first = static_cast<std::uint32_t>(clamped);
        taps[i] =
            Tap{first, first + 1 >= from
                           ? 0u
                           : static_cast<std::uint32_t>(std::lround((clamped - first) * 65536.0))};
    }
    return taps;
}

// The picture stretched to width x height with bilinear weights.
RgbImage BilinearStretch(const RgbImage& picture, std::uint32_t width, std::uint32_t height) {
    const std::vector<Tap> across = StretchTaps(picture.width, width);
    const std::vector<Tap> down = StretchTaps(picture.height, height);
    RgbImage stretched;
    stretched.width = width;
    stretched.height = height;
    stretched.pixels.resize(std::size_t{width} * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* upper = picture.Row(down[y].first);
        const unsigned char* lower = picture.Row(std::min(down[y].first + 1, picture.height - 1));
        const std::uint64_t wy = down[y].weight;
        unsigned char* out = stretched.Row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t left = std::size_t{across[x].first} * 3;
            const std::size_t right =
                std::size_t{std::min(across[x].first + 1, picture.width - 1)} * 3;
            const std::uint64_t wx = across[x].weight;
            for (std::size_t c = 0; c < 3; ++c) {
                const std::uint64_t top = upper[left + c] * (65536 - wx) + upper[right + c] * wx;
                const std::uint64_t bottom = lower[left + c] * (65536 - wx) + lower[right + c] * wx;
                const std::uint64_t value = top * (65536 - wy) + bottom * wy;
                out[std::size_t{x} * 3 + c] =
                    static_cast<unsigned char>((value + (std::uint64_t{1} << 31)) >> 32);
            }
        }
    }
    return stretched;
}

// The PSNR of shown against canvas over every byte, in dB; 1000 for equal pictures.
double Psnr(const RgbImage& shown, const RgbImage& canvas) {
    std::uint64_t squares = 0;
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        const int difference = int{shown.pixels[i]} - int{canvas.pixels[i]};
        squares += static_cast<std::uint64_t>(difference * difference);
    }
    if (squares == 0) return 1000.0;
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(canvas.pixels.size()) /
                           static_cast<double>(squares));
}

} // namespace

bool IsCopiedAsItIs(const JpegDecodingFacts& facts) {
    return facts.warnings == 0 && facts.scans >= 1 && facts.scans <= kCopiedMostScans &&
           facts.width <= kCopiedLongestSide && facts.height <= kCopiedLongestSide &&
           facts.orientation == ExifOrientation::Upright;
}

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

std::optional<EncodedPicture> EncodeBelowLimit(const RgbImage& picture, std::size_t limit,
                                               ChromaSampling sampling, int firstProbe) {
    std::vector<unsigned char> first = EncodeJpeg(picture, firstProbe, sampling);
    if (first.size() < limit) {
        return SearchBetween(picture, limit, EncodedPicture{std::move(first), firstProbe, sampling},
                             101, {});
    }
    // Below the first probe: the quality the sizes predict, and from 1 when even that is too
    // large.
    const int predicted = PredictedBelow(firstProbe, first.size(), limit);
    std::vector<unsigned char> guess = EncodeJpeg(picture, predicted, sampling);
    if (guess.size() < limit) {
        return SearchBetween(picture, limit, EncodedPicture{std::move(guess), predicted, sampling},
                             firstProbe, first.size());
    }
    if (predicted == 1) return std::nullopt;
    return EncodeBelowLimitFrom(picture, limit, 1, sampling, predicted, guess.size());
}

std::optional<EncodedPicture> EncodeShrunkToKeepQuality(const RgbImage& canvas, std::size_t limit) {
    std::optional<EncodedPicture> encoded =
        EncodeBelowLimitFrom(canvas, limit, kOemBackgroundLeastQuality, ChromaSampling::Quarter);
    return encoded ? encoded : EncodeSmallerCanvas(canvas, limit);
}

double ShownPsnr(const EncodedPicture& encoded, const RgbImage& canvas) {
    FileBytes bytes{std::make_unique<unsigned char[]>(encoded.bytes.size()), encoded.bytes.size()};
    std::copy(encoded.bytes.begin(), encoded.bytes.end(), bytes.data.get());
    const RgbImage decoded = DecodedRgbImage(std::move(bytes));
    const RgbImage shown = decoded.width == canvas.width && decoded.height == canvas.height
                               ? decoded
                               : BilinearStretch(decoded, canvas.width, canvas.height);
    return Psnr(shown, canvas);
}

void RunInTurn(const std::function<void()>& first, const std::function<void()>& second) {
    first();
    second();
}

namespace {

// A candidate picture and how near the canvas LogonUI shows it.
struct MeasuredPicture {
    std::optional<EncodedPicture> encoded;
    double psnr = 0;
};

MeasuredPicture Measured(std::optional<EncodedPicture> encoded, const RgbImage& canvas) {
    const double psnr = encoded ? ShownPsnr(*encoded, canvas) : 0;
    return MeasuredPicture{std::move(encoded), psnr};
}

} // namespace

std::optional<EncodedPicture> EncodeOemBackground(const RgbImage& canvas, std::size_t limit,
                                                  RunBoth runBoth) {
    std::optional<EncodedPicture> quarter =
        EncodeBelowLimit(canvas, limit, ChromaSampling::Quarter);
    // At quality 70 or better at its own size, the shrinking rule keeps the same picture.
    const bool keepsSize = quarter && quarter->quality >= kOemBackgroundLeastQuality;
    const int fullFirstProbe = quarter ? quarter->quality : kFirstProbe;
    MeasuredPicture candidates[3];
    runBoth(
        [&] {
            // Full colour at the same size takes more bytes: its search starts where 4:2:0's
            // ended.
            candidates[0] = Measured(
                EncodeBelowLimit(canvas, limit, ChromaSampling::Full, fullFirstProbe), canvas);
        },
        [&] {
            candidates[1] = Measured(std::move(quarter), canvas);
            if (!keepsSize) candidates[2] = Measured(EncodeSmallerCanvas(canvas, limit), canvas);
        });
    MeasuredPicture* best = nullptr;
    for (MeasuredPicture& candidate : candidates) {
        if (candidate.encoded && (!best || candidate.psnr > best->psnr)) best = &candidate;
    }
    if (!best) return std::nullopt;
    return std::move(best->encoded);
}

} // namespace orvanel

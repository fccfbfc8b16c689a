// Inks into screen colours, and the fixed palette an inked picture is dithered through.
#include "picture/ink_colours.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace orvanel {

namespace {

// The cube's 6 * 6 * 6 = 216 colours and the 20 grays make 236 entries, so an index fits one byte.
constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 255 / (kCubeLevels - 1); // 51
constexpr int kGrays = 20;

// How much light an ink lets through, 255 for none of it.
int LightOf(unsigned char ink, bool inverted) {
    return inverted ? ink : 255 - ink;
}

// Scales one ink's light by the black ink's, with 127 added to round: 128 through 128 is (16384 +
// 127) / 255 = 64.
unsigned char Through(int light, int black) {
    return static_cast<unsigned char>((light * black + 127) / 255);
}

// The gray levels strictly between the cube's own grays, evenly spread.
int GrayLevel(int i) {
    // Dividing by 21 keeps both ends out: the first level is 12 and the last 242.
    return (i + 1) * 255 / (kGrays + 1);
}

// Blue varies fastest, so a cube colour sits at (r * 6 + g) * 6 + b and the grays start at 216.
// NearestInkEntry computes its indices from this order, so the two must change together.
std::vector<Rgb> MakeInkPalette() {
    std::vector<Rgb> palette;
    for (int r = 0; r < kCubeLevels; ++r) {
        for (int g = 0; g < kCubeLevels; ++g) {
            for (int b = 0; b < kCubeLevels; ++b) {
                palette.push_back(Rgb{static_cast<std::uint8_t>(r * kCubeStep),
                                      static_cast<std::uint8_t>(g * kCubeStep),
                                      static_cast<std::uint8_t>(b * kCubeStep)});
            }
        }
    }
    for (int i = 0; i < kGrays; ++i) {
        const auto level = static_cast<std::uint8_t>(GrayLevel(i));
        palette.push_back(Rgb{level, level, level});
    }
    return palette;
}

int Distance(const Rgb& colour, int red, int green, int blue) {
    const int dr = colour.red - red;
    const int dg = colour.green - green;
    const int db = colour.blue - blue;
    return dr * dr + dg * dg + db * db;
}

// The nearest palette entry: the nearest cube corner or the nearest gray between its grays.
int NearestInkEntry(int red, int green, int blue) {
    // Rounds to the nearest step: 76 gives level 1 (51) and 77 gives level 2 (102).
    const auto level = [](int value) {
        return std::clamp((value + kCubeStep / 2) / kCubeStep, 0, kCubeLevels - 1);
    };
    const int cube = (level(red) * kCubeLevels + level(green)) * kCubeLevels + level(blue);
    const int mean = (red + green + blue) / 3;
    // Undoes GrayLevel: a mean of 120 gives (2520 + 127) / 255 - 1 = 9, whose gray is 121. The
    // clamp catches the ends, where 0 would give -1 and 255 would give 20.
    const int grayAt = std::clamp((mean * (kGrays + 1) + 127) / 255 - 1, 0, kGrays - 1);
    const int gray = kCubeLevels * kCubeLevels * kCubeLevels + grayAt;
    const std::vector<Rgb>& palette = InkPalette();
    // Squared distances suffice for comparing, and a tie goes to the cube. For 120, 120, 120 the
    // gray 121 is 3 away and the cube's 102 is 972, so entry 225 wins.
    return Distance(palette[static_cast<std::size_t>(gray)], red, green, blue) <
                   Distance(palette[static_cast<std::size_t>(cube)], red, green, blue)
               ? gray
               : cube;
}

} // namespace

void InksToBgr(const unsigned char* cmyk, std::size_t count, bool inverted, std::size_t pixelBytes,
               unsigned char* out) {
    for (std::size_t x = 0; x < count; ++x, cmyk += 4, out += pixelBytes) {
        const int black = LightOf(cmyk[3], inverted);
        // Each ink holds back its opposite colour: yellow blue, magenta green, cyan red. Hence the
        // components are read backwards.
        out[0] = Through(LightOf(cmyk[2], inverted), black);
        out[1] = Through(LightOf(cmyk[1], inverted), black);
        out[2] = Through(LightOf(cmyk[0], inverted), black);
        if (pixelBytes == 4) out[3] = 0xFF;
    }
}

// Built on the first call and kept, so the reference stays valid between rows.
const std::vector<Rgb>& InkPalette() {
    static const std::vector<Rgb> palette = MakeInkPalette();
    return palette;
}

InkDither::InkDither(std::size_t width)
    : width_(width), errors_((width + 2) * 3, 0), next_((width + 2) * 3, 0) {}

void InkDither::Row(const unsigned char* bgr, unsigned char* indices) {
    const std::vector<Rgb>& palette = InkPalette();
    // After the swap below, next_ still holds the errors this row's predecessor used up; they must
    // go before new ones are added.
    std::fill(next_.begin(), next_.end(), 0);
    for (std::size_t x = 0; x < width_; ++x) {
        // Skips the left margin pixel, so the writes at - 3 and at + 3 stay inside the vectors at
        // both edges.
        const std::size_t at = (x + 1) * 3;
        int wanted[3];
        // Errors are stored times 16 and divided only here. The clamp drops whatever would push a
        // colour out of 0 to 255.
        for (int c = 0; c < 3; ++c)
            wanted[c] =
                std::clamp(bgr[x * 3 + static_cast<std::size_t>(c)] + errors_[at + c] / 16, 0, 255);
        const int entry = NearestInkEntry(wanted[2], wanted[1], wanted[0]);
        indices[x] = static_cast<unsigned char>(entry);
        const Rgb& got = palette[static_cast<std::size_t>(entry)];
        const int error[3] = {wanted[0] - got.blue, wanted[1] - got.green, wanted[2] - got.red};
        // Floyd and Steinberg's weights in sixteenths: 7 to the right, 3, 5 and 1 below.
        for (int c = 0; c < 3; ++c) {
            // The next pixel reads this, so a row must run left to right: an error of 20 adds 140
            // here, which is 8 after the division.
            errors_[at + 3 + c] += 7 * error[c];
            next_[at - 3 + c] += 3 * error[c];
            next_[at + c] += 5 * error[c];
            next_[at + 3 + c] += error[c];
        }
    }
    // The errors meant for below become the next call's own, so rows must come in order, each
    // once.
    errors_.swap(next_);
}

} // namespace orvanel

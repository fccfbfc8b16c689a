// Fuzzing the logon picture's preparation: any bytes converted at a depth while the same decoded
// rows build a small canvas (covering, tiled or placed), then encoded below a byte limit and
// decoded again. The first input byte picks the canvas, the layout and the depth, the rest is the
// JPEG.
#include "logon_screen/logon_screen_picture.h"
#include "picture/conversion_error.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"
#include "picture/jpeg_to_bmp.h"
#include "picture/laid_out_canvas.h"
#include "support/byte_copies.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace orvanel;

namespace {

constexpr ScreenSize kScreens[] = {{1, 1}, {4, 3}, {16, 9}, {33, 17}, {64, 48}, {7, 100}};
constexpr int kDepths[] = {32, 16, 8, 1};
// Larger pictures only slow the search.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 14;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "logon picture check failed: %s\n", what);
    std::abort();
}

// Takes the bitmap's bytes and drops them.
class DroppedBytes : public ByteSink {
public:
    void Begin(std::uint32_t) override {}
    void WriteAt(std::uint32_t, const unsigned char*, std::size_t) override {}
};

CanvasLayout LayoutFor(std::uint8_t pick) {
    switch (pick / 6 % 3) {
    case 0: return CanvasLayout{CanvasFill::Cover, std::nullopt, {}};
    case 1: return CanvasLayout{CanvasFill::Tiled, CanvasOrigin{pick % 7 - 3, pick % 5 - 2}, {}};
    default: return CanvasLayout{CanvasFill::Placed, std::nullopt, Rgb{pick, 0, 255}};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const ScreenSize screen = kScreens[data[0] % 6];
    const int depth = kDepths[data[0] / 18 % 4];
    const unsigned char* jpeg = data + 1;
    const std::size_t jpegSize = size - 1;
    try {
        const JpegDecoder header(CopyOfBytes(jpeg, jpegSize));
        if (std::uint64_t{header.Width()} * header.Height() > kMaxPixels) return 0;
    } catch (const ConversionError&) {
        return 0;
    }
    LaidOutCanvas canvas(screen.width, screen.height, LayoutFor(data[0]));
    DroppedBytes bitmap;
    try {
        WriteJpegAsBmp(CopyOfBytes(jpeg, jpegSize), depth, bitmap, &canvas);
    } catch (const ConversionError& error) {
        Check(error.Failure() == ConversionFailure::JpegError, "a refusal not from the decoder");
        return 0;
    }
    const RgbImage laidOut = canvas.Take();
    Check(laidOut.width == screen.width && laidOut.height == screen.height,
          "not the screen's size");
    Check(laidOut.pixels.size() == std::size_t{screen.width} * screen.height * 3, "pixels missing");
    const std::size_t limit = 700 + data[0] * 8;
    const auto encoded = EncodeBelowLimit(
        laidOut, limit, data[0] / 72 % 2 ? ChromaSampling::Full : ChromaSampling::Quarter);
    if (!encoded) return 0;
    Check(encoded->bytes.size() < limit, "over the limit");
    const JpegDecoder decoded(CopyOfBytes(encoded->bytes.data(), encoded->bytes.size()));
    Check(decoded.Width() == screen.width && decoded.Height() == screen.height,
          "the encoded picture has another size");
    return 0;
}

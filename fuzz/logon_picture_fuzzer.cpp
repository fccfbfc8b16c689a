// Fuzzing the Windows 7 logon picture's preparation: any bytes decoded with DCT scaling and
// scaled to cover a small screen, then encoded below a byte limit and decoded again. The first
// input byte picks the screen, the rest is the JPEG.
#include "logon_screen/logon_screen_picture.h"
#include "picture/conversion_error.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"
#include "support/byte_copies.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace orvanel;

namespace {

constexpr ScreenSize kScreens[] = {{1, 1}, {4, 3}, {16, 9}, {33, 17}, {64, 48}, {7, 100}};
// Larger pictures only slow the search: their entropy decoding costs the same at any scale.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 14;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "logon picture check failed: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const ScreenSize screen = kScreens[data[0] % 6];
    const unsigned char* jpeg = data + 1;
    const std::size_t jpegSize = size - 1;
    try {
        const JpegDecoder header(CopyOfBytes(jpeg, jpegSize));
        if (std::uint64_t{header.Width()} * header.Height() > kMaxPixels) return 0;
    } catch (const ConversionError&) {
        return 0;
    }
    RgbImage cover;
    try {
        cover = CoverFromJpeg(CopyOfBytes(jpeg, jpegSize), screen);
    } catch (const ConversionError& error) {
        Check(error.Failure() == ConversionFailure::JpegError, "a refusal not from the decoder");
        return 0;
    }
    Check(cover.width == screen.width && cover.height == screen.height, "not the screen's size");
    Check(cover.pixels.size() == std::size_t{screen.width} * screen.height * 3, "pixels missing");
    const std::size_t limit = 700 + data[0] * 8;
    const auto encoded = EncodeBelowLimit(cover, limit);
    if (!encoded) return 0;
    Check(encoded->bytes.size() < limit, "over the limit");
    const JpegDecoder decoded(CopyOfBytes(encoded->bytes.data(), encoded->bytes.size()));
    Check(decoded.Width() == screen.width && decoded.Height() == screen.height,
          "the encoded picture has another size");
    return 0;
}

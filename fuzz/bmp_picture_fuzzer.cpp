// Fuzzing the check of a BMP file before GDI reads it from memory: any bytes. Every byte range
// and description GDI would be given is read (AddressSanitizer sees any step past the input),
// its sizes are checked against the header's fields in 128-bit arithmetic, and the verdict
// must come from the headers alone, whatever pixels follow.
#include "picture/bmp_file_parts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace orvanel;

namespace {

using Wide = unsigned __int128;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "bmp check failed: %s\n", what);
    std::abort();
}

std::uint32_t Get16(const unsigned char* at) {
    return at[0] | static_cast<std::uint32_t>(at[1]) << 8;
}
std::uint32_t Get32(const unsigned char* at) {
    return Get16(at) | Get16(at + 2) << 16;
}

Wide Stride(Wide width, Wide bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

volatile unsigned touched;

// Reads every byte, so that AddressSanitizer sees a range reaching past its block.
void Touch(const unsigned char* bytes, std::size_t size) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += bytes[i];
    touched = touched + sum;
}

void CheckReadable(const std::uint8_t* data, std::size_t size, const BmpFileParts& parts) {
    const std::vector<unsigned char>& info = parts.bitsInfo;
    Check(info.size() >= 40 && Get32(info.data()) == 40, "not a 40-byte info header");
    Check(parts.sectionInfo.size() == info.size(), "the section's description differs in size");
    const std::uint32_t bits = Get16(&info[14]);
    const std::uint32_t compression = Get32(&info[16]);
    const std::uint32_t entries = Get32(&info[32]);
    Check(entries <= 256 && (bits <= 8 || entries == 0), "colour table");
    Check(info.size() == 40 + (compression == 3 ? 12 : 0) + 4 * std::size_t{entries},
          "description's size");
    Check(Get32(&parts.sectionInfo[16]) == (compression == 1 || compression == 2 ? 0 : compression),
          "the section is compressed");
    Check(Get32(&info[4]) == parts.width, "width");
    const auto height = static_cast<std::int32_t>(Get32(&info[8]));
    Check(parts.width > 0 && parts.height > 0, "empty picture");
    Check(static_cast<std::uint32_t>(height < 0 ? -static_cast<std::int64_t>(height) : height) ==
              parts.height,
          "height");

    const Wide limit = kLargestPictureBlock;
    const Wide section = Stride(parts.width, bits) * parts.height;
    const Wide rgbRows = Stride(parts.width, 24) * parts.height;
    Check(section <= limit && rgbRows <= limit, "a readable picture over the limit");
    Check(parts.rgbRowBytes == rgbRows, "rows at 24 bits");
    Check(parts.bitsOffset <= size, "pixels start past the file");
    Check(parts.bitsPresent <= parts.bitsSize, "more present than read");
    Check(parts.bitsPresent <= size - parts.bitsOffset, "pixels past the file");
    if (compression == 1 || compression == 2) {
        Check(parts.bitsPresent == parts.bitsSize, "RLE data past the file");
        Check(Get32(&info[20]) == parts.bitsSize, "RLE size not the bytes read");
    } else {
        Check(parts.bitsSize == section, "rows not the section's size");
    }
    Touch(info.data(), info.size());
    Touch(parts.sectionInfo.data(), parts.sectionInfo.size());
    Touch(data + parts.bitsOffset, parts.bitsPresent);
}

// The declared size, read from the header on its own: whether it passes the limit.
bool DeclaresTooLarge(const std::uint8_t* data) {
    const bool core = Get32(data + 14) == 12;
    const Wide width = core ? Get16(data + 18) : Get32(data + 18);
    const std::int64_t stored =
        core ? Get16(data + 20) : static_cast<std::int32_t>(Get32(data + 22));
    const Wide rows = static_cast<Wide>(stored < 0 ? -stored : stored);
    const Wide bits = core ? Get16(data + 24) : Get16(data + 28);
    const Wide limit = kLargestPictureBlock;
    return Stride(width, bits) * rows > limit || Stride(width, 24) * rows > limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BmpFileCheck check = CheckBmpFile(data, size);
    if (check.verdict == BmpFileVerdict::Readable) CheckReadable(data, size, check.parts);
    if (check.verdict == BmpFileVerdict::NotABitmap) return 0;
    Check(check.verdict != BmpFileVerdict::TooLarge || DeclaresTooLarge(data),
          "too large, but the header's size fits");

    // The same headers with none of what follows them: the same verdict.
    const std::size_t headers = 14 + std::size_t{Get32(data + 14)};
    const std::vector<unsigned char> bare(data, data + headers);
    Check(CheckBmpFile(bare.data(), bare.size()).verdict == check.verdict,
          "the verdict depends on more than the headers");
    return 0;
}

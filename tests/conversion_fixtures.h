// Fixtures of the conversion tests: JPEGs made with libjpeg's compressor, a BMP reader, djpeg.
#pragma once

#include "support/jpeg_making.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvanel::test {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Color& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// An RGB picture, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;
};

// A binary (P6) PPM file such as testorig.ppm.
Picture ReadPpm(const std::string& path);
// Each pixel repeated factor x factor times.
Picture Enlarged(const Picture& picture, int factor);

struct JpegOptions {
    bool grayscale = false;
    bool progressive = false;
    int quality = 75;
    // false allows quantization values over 255, which makes an extended-sequential file.
    bool forceBaseline = true;
};
Bytes CompressJpeg(const Picture& picture, const JpegOptions& options);

// Every field of a BMP file as stored, and its pixels decoded to colours, rows top first.
struct BmpFile {
    std::string type;
    std::uint32_t fileSize = 0;
    std::uint32_t reserved = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xResolution = 0;
    std::int32_t yResolution = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorsImportant = 0;
    std::vector<Color> colorTable;
    // Whether the fourth bytes of the colour table and of 32-bit pixels, the row padding and
    // the unused bits of 16-bit pixels and of a row's last palette byte are all zero.
    bool unusedBitsZero = true;
    std::vector<Color> pixels;
    // Indices into colorTable at 8 bits per pixel or fewer.
    std::vector<std::uint8_t> indices;
};
// Reads a bottom-up, uncompressed BMP with the 40-byte info header; throws on anything else.
BmpFile ParseBmp(const Bytes& bytes);

// Converts jpeg with libjpeg-turbo's djpeg tool ("-dct float -bmp" plus options) in folder.
Bytes RunDjpeg(const Bytes& jpeg, const std::string& options, const std::string& folder);

// A folder on a tiny file system of its own (a 64 KB tmpfs mounted on the host, which needs
// root), so that writing a larger file into it runs out of space. Unmounted at the end.
class FullDisk {
public:
    explicit FullDisk(const std::string& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    std::string hostPath_;
    bool mounted_ = false;
};

} // namespace orvanel::test

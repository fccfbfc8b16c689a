// JPEGs made for tests with libjpeg's compressor, their frame headers read and rewritten, and
// decoded back.
#pragma once

#include "picture/jpeg_decoder.h"
#include "picture/rgb_image.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace orvanel::test {

using Bytes = std::vector<unsigned char>;

// A JPEG of width x height pixels of components samples each in colorSpace, compressed row by
// row: configure(info) adjusts libjpeg's defaults, fillRow(y, samples) gives row y. A libjpeg
// failure here ends the test process.
Bytes CompressRows(int width, int height, int components, J_COLOR_SPACE colorSpace,
                   const std::function<void(jpeg_compress_struct&)>& configure,
                   const std::function<void(int, JSAMPLE*)>& fillRow);

// A 16 x 16 JPEG of two components of no known colour space, which no conversion turns into
// colours.
Bytes TwoComponentJpeg();

// A baseline JPEG of a smooth colour gradient (red grows to the right up to x = 8191, green
// downwards, blue stays 128), compressed row by row so that even a very large picture is made
// without holding its pixels.
Bytes GradientJpeg(int width, int height);

// The JPEG with the frame header's height and width replaced (the data stays that of the
// original).
Bytes WithFrameSize(Bytes jpeg, std::uint16_t width, std::uint16_t height);

// A progressive JPEG of the same gradient in libjpeg's standard progression (ten scans for
// colour).
Bytes ProgressiveGradientJpeg(int width, int height);

// A progressive JPEG of 64 x 64 pixels at full chroma (4:4:4) whose frame header says 32768 x
// 30000: its bitmap fits the format at every depth (3,932,160,054 bytes at 32 bits), but libjpeg
// keeps a progressive picture's coefficients for all of it, 5.9 GB, more than a 32-bit program
// can address, and runs out of memory as decoding starts.
Bytes DecodingTooLargeToHold();

// A valid progressive JPEG of scans scans (5 to 66): one for the DC coefficients of all three
// components, then AC coefficients of the first component in scans of their own, the rest of
// its coefficients and those of the other two components in one scan each. No warning decodes
// it, as repeated scans would give.
Bytes ProgressiveJpegOfScans(int width, int height, int scans);

// How many scans (start-of-scan markers) the JPEG has.
int ScanCount(const Bytes& jpeg);

// The progressive JPEG with its last refinement scan (its start-of-scan segment and coded data)
// repeated before the end-of-image marker until it has scans scans in all: each repeat makes the
// decoder walk every coefficient of the picture again.
Bytes WithRefinementScanRepeated(const Bytes& jpeg, int scans);

// The JPEG's frame header: its marker (0xC0 baseline, 0xC1 extended sequential, 0xC2
// progressive, 0xC9 arithmetic...) and number of components.
struct Frame {
    unsigned char marker = 0;
    int components = 0;
};
Frame FrameOf(const Bytes& jpeg);

// The JPEG with an Exif segment whose only tag is Orientation (value as given, any number) put
// right after its start-of-image marker, in Intel or Motorola byte order.
Bytes WithExifOrientation(const Bytes& jpeg, int value, bool bigEndian = false);

// The JPEG decoded at its full size in red, green, blue, as the conversion decodes it for 24 bits.
RgbImage DecodedRgb(const Bytes& jpeg);

} // namespace orvanel::test

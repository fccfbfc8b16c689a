// The bitmap and the canvas that takes its rows come from one decoding at every depth, palette
// depths included (the suite's link wraps jpeg_start_decompress to count the decodings).
#include "picture/jpeg_encoder.h"
#include "picture/jpeg_to_bmp.h"
#include "picture/laid_out_canvas.h"
#include "support/byte_copies.h"
#include "support/jpeg_making.h"
#include "support/marked_picture.h"
#include "support/memory_sink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <jpeglib.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Runs WriteJpegAsBmp on three JPEGs at six depths with a canvas attached, and expects one
// decoding for each run. The linker sends the suite's calls of jpeg_start_decompress to the
// __wrap_ function, which counts the call and hands it to the library's own under the __real_
// name. The counter is global, so a test has to zero it just before the call it measures.
int decodings = 0;

} // namespace

extern "C" {
boolean __real_jpeg_start_decompress(j_decompress_ptr info);
boolean __wrap_jpeg_start_decompress(j_decompress_ptr info) {
    ++decodings;
    return __real_jpeg_start_decompress(info);
}
}

namespace {

TEST(OneDecoding, MakesTheBitmapAndTheCanvasAtEveryDepth) {
    const Bytes baseline = EncodeJpeg(NoisePicture(48, 32), 90, ChromaSampling::Quarter);
    const std::pair<const char*, Bytes> jpegs[] = {
        {"baseline", baseline},
        {"progressive", ProgressiveGradientJpeg(48, 32)},
        {"turned", WithExifOrientation(baseline, 6)},
    };
    const CanvasLayout cover{CanvasFill::Cover, {}, {}};
    for (const auto& [name, jpeg] : jpegs) {
        for (const int bits : {32, 24, 16, 8, 4, 1}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(bits) + " bits");
            MemorySink sink;
            LaidOutCanvas canvas(16, 16, cover);
            // Zeroed inside the loop, since the count would otherwise run on from the rounds
            // before: 1, 2, 3.
            decodings = 0;
            WriteJpegAsBmp(CopyOfBytes(jpeg.data(), jpeg.size()), bits, sink, &canvas);
            EXPECT_EQ(decodings, 1);
            EXPECT_EQ(canvas.Take().width, 16u);
        }
    }
}

} // namespace

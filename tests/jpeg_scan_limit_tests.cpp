// The decoder's limit of 500 scans, on every road a JPEG is decoded: the conversion at each
// depth, alone and with the logon picture's canvas taking its rows. The files repeat a
// progressive picture's last refinement scan, which makes libjpeg walk every coefficient again
// for each copy.
#include "picture/conversion_error.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_to_bmp.h"
#include "picture/laid_out_canvas.h"
#include "support/byte_copies.h"
#include "support/jpeg_making.h"
#include "support/memory_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <vector>

#include <jerror.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

FileBytes BytesOf(const Bytes& jpeg) {
    return CopyOfBytes(jpeg.data(), jpeg.size());
}

struct PlainErrors {
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

// The scans libjpeg itself reads in the file, decoding it whole with no limit of its own.
int ScansLibjpegDecodes(const Bytes& jpeg) {
    jpeg_decompress_struct info{};
    PlainErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<PlainErrors*>(common->err)->exit, 1);
    };
    errors.manager.emit_message = [](j_common_ptr, int) {};
    std::vector<JSAMPLE> row;
    if (setjmp(errors.exit) != 0) {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    row.resize(std::size_t{info.output_width} * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    const int scans = info.input_scan_number;
    jpeg_destroy_decompress(&info);
    return scans;
}

const Bytes kProgressive = ProgressiveGradientJpeg(64, 48);

TEST(ScanFlood, TheFilesHaveTheirScansForLibjpegToo) {
    EXPECT_EQ(ScanCount(kProgressive), 10);
    for (const int scans : {500, 501, 2000}) {
        const Bytes flood = WithRefinementScanRepeated(kProgressive, scans);
        EXPECT_EQ(ScanCount(flood), scans);
        EXPECT_EQ(ScansLibjpegDecodes(flood), scans) << "without a limit every scan is decoded";
    }
}

class ScanLimitAtDepth : public testing::TestWithParam<int> {};

// The 500th scan is decoded like any other; the 501st fails the conversion before any byte of
// the bitmap is written, with libjpeg's code for an invalid progression.
TEST_P(ScanLimitAtDepth, TheConversionTakes500ScansAndRefuses501) {
    MemorySink converted;
    WriteJpegAsBmp(BytesOf(WithRefinementScanRepeated(kProgressive, 500)), GetParam(), converted);
    EXPECT_FALSE(converted.bytes.empty());

    MemorySink refused;
    try {
        WriteJpegAsBmp(BytesOf(WithRefinementScanRepeated(kProgressive, 501)), GetParam(), refused);
        ADD_FAILURE() << "501 scans converted";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Failure(), ConversionFailure::JpegError);
        EXPECT_EQ(error.JpegMessageCode(), JERR_BAD_PROGRESSION);
    }
    EXPECT_TRUE(refused.bytes.empty()) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Depths, ScanLimitAtDepth, testing::Values(1, 4, 8, 16, 24, 32));

// 20,000 scans of a 1024 x 768 picture: without the limit libjpeg walks its 3.5 million
// coefficients 20,000 times; with it the decoder stops at the 501st scan.
TEST(ScanLimit, AFloodOfScansStopsAtTheLimitOnEveryRoad) {
    const Bytes flood = WithRefinementScanRepeated(ProgressiveGradientJpeg(1024, 768), 20000);
    ASSERT_EQ(ScanCount(flood), 20000);
    int refusals = 0;
    const auto expectRefused = [&](const std::function<void()>& decode) {
        try {
            decode();
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.JpegMessageCode(), JERR_BAD_PROGRESSION);
            ++refusals;
        }
    };
    MemorySink sink;
    expectRefused([&] { WriteJpegAsBmp(BytesOf(flood), 32, sink); });
    expectRefused([&] { WriteJpegAsBmp(BytesOf(flood), 8, sink); });
    for (const CanvasFill fill : {CanvasFill::Cover, CanvasFill::Placed}) {
        LaidOutCanvas canvas(64, 48, CanvasLayout{fill, std::nullopt, {}});
        expectRefused([&] { WriteJpegAsBmp(BytesOf(flood), 16, sink, &canvas); });
    }
    EXPECT_EQ(refusals, 4);
    EXPECT_TRUE(sink.bytes.empty());
}

} // namespace

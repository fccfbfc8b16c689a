// libjpeg's running out of memory is memory the program cannot have, as a failed new is; every
// other error of the library keeps its message code.
#include "picture/conversion_error.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_error_exit.h"
#include "support/byte_copies.h"
#include "support/jpeg_making.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include <jerror.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// A decompressor of libjpeg's with the program's error exit, and what a step asks of it.
struct Decompressor : JpegErrorExit {
    Decompressor() {
        info.err = InstallErrorExit(*this);
        info.client_data = static_cast<JpegErrorExit*>(this);
        RunJpegStep<Decompressor>(
            *this, [](Decompressor& d) { jpeg_create_decompress(&d.info); }, *this);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    j_common_ptr Common() { return reinterpret_cast<j_common_ptr>(&info); }

    jpeg_decompress_struct info{};
    int messageCode = 0;
};

} // namespace

// libjpeg's memory manager refuses a request larger than one allocation may be, in either pool,
// through its own out-of-memory error.
TEST(JpegOutOfMemory, TheLibrarysRefusedAllocationIsThrownAsBadAlloc) {
    using Allocate = void (*)(Decompressor&);
    const Allocate kAllocations[] = {
        [](Decompressor& d) {
            d.info.mem->alloc_small(d.Common(), JPOOL_IMAGE, d.info.mem->max_alloc_chunk + 1);
        },
        [](Decompressor& d) {
            d.info.mem->alloc_large(d.Common(), JPOOL_IMAGE, d.info.mem->max_alloc_chunk + 1);
        },
    };
    for (const Allocate allocate : kAllocations) {
        Decompressor decompressor;
        EXPECT_THROW(RunJpegStep<Decompressor>(decompressor, allocate, decompressor),
                     std::bad_alloc);
        EXPECT_EQ(decompressor.manager.msg_code, JERR_OUT_OF_MEMORY);
    }
}

TEST(JpegOutOfMemory, EveryOtherMessageIsAJpegErrorWithItsCode) {
    for (int code = 0; code < JMSG_LASTMSGCODE; ++code) {
        if (code == JERR_OUT_OF_MEMORY) continue;
        SCOPED_TRACE(code);
        Decompressor decompressor;
        decompressor.messageCode = code;
        try {
            RunJpegStep<Decompressor>(
                decompressor,
                [](Decompressor& d) {
                    ERREXIT(&d.info, static_cast<J_MESSAGE_CODE>(d.messageCode));
                },
                decompressor);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.Failure(), ConversionFailure::JpegError);
            EXPECT_EQ(error.JpegMessageCode(), code);
        }
    }
}

// A 32-bit program cannot address the coefficients of the picture its header describes: libjpeg
// runs out of memory when decoding starts, at every kind of rows the decoder gives.
TEST(JpegOutOfMemory, ADecodingTooLargeToHoldFailsAsItStarts) {
    if (sizeof(std::size_t) > 4) GTEST_SKIP() << "a 64-bit program can address the coefficients";
    const Bytes jpeg = DecodingTooLargeToHold();
    for (const DecodedPixels pixels :
         {DecodedPixels::Bgr, DecodedPixels::Bgrx, DecodedPixels::Indexed}) {
        SCOPED_TRACE(static_cast<int>(pixels));
        JpegDecoder decoder(CopyOfBytes(jpeg.data(), jpeg.size()));
        EXPECT_EQ(decoder.Width(), 32768u);
        EXPECT_EQ(decoder.Height(), 30000u);
        EXPECT_THROW(decoder.Start(pixels), std::bad_alloc);
    }
}

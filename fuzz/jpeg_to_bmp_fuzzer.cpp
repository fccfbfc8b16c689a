// Fuzzing the JPEG-to-BMP conversion: any bytes at any depth, the output checked against the
// BMP layout byte by byte and, for colour pictures at 16 bits and more, pixel by pixel against
// libjpeg's own decoding of the same bytes, which must have found no more than 500 scans. The
// first input byte picks the depth, the rest is the JPEG.
#include "picture/bmp_format.h"
#include "picture/conversion_error.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_to_bmp.h"
#include "support/byte_copies.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <jpeglib.h>

using namespace orvanel;

namespace {

constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};

// Pictures with more pixels are not converted here: decoding many pixels (at 8 bits and fewer
// and for progressive files already when decoding starts) slows the search without reaching new
// code. Their headers are still read, and the large-picture tests cover their memory.
constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 12;
// The decoder refuses a file from its 501st scan on; a small picture of more scans (the
// regression inputs hold one) must fail, and fast.
constexpr int kMostScans = 500;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "conversion check failed: %s\n", what);
    std::abort();
}

void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

std::uint32_t Read32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Holds the file and checks that every byte is written exactly once, the headers first.
class CheckingSink : public ByteSink {
public:
    explicit CheckingSink(const BmpLayout& layout) : layout_(layout) {}

    void Begin(std::uint32_t fileSize) override {
        Check(!begun_, "Begin called twice");
        Check(fileSize == layout_.fileSize, "file size differs from the layout");
        begun_ = true;
        bytes_.assign(fileSize, 0);
        writes_.assign(fileSize, 0);
    }

    void WriteAt(std::uint32_t offset, const unsigned char* data, std::size_t size) override {
        Check(begun_, "write before Begin");
        if (!firstWriteSeen_) {
            Check(offset == 0 && size == layout_.pixelOffset, "headers are not the first write");
            firstWriteSeen_ = true;
        }
        Check(size > 0, "empty write");
        Check(std::uint64_t{offset} + size <= bytes_.size(), "write past the end of the file");
        for (std::size_t i = 0; i < size; ++i) {
            Check(writes_[offset + i]++ == 0, "byte written twice");
            bytes_[offset + i] = data[i];
        }
    }

    const std::vector<unsigned char>& Bytes() const { return bytes_; }

    // The finished file: every byte written, headers and padding as the layout says.
    void CheckComplete() const {
        Check(begun_, "no file begun");
        for (unsigned char count : writes_)
            Check(count == 1, "byte never written");
        Check(bytes_[0] == 'B' && bytes_[1] == 'M', "no BM signature");
        Check(Read32(bytes_, 2) == layout_.fileSize, "file header size");
        Check(Read32(bytes_, 10) == layout_.pixelOffset, "pixel offset");
        Check(Read32(bytes_, 14) == 40, "info header size");
        Check(Read32(bytes_, 18) == layout_.width && Read32(bytes_, 22) == layout_.height,
              "width or height");
        Check((bytes_[28] | bytes_[29] << 8) == layout_.bitsPerPixel, "bits per pixel");
        Check(Read32(bytes_, 34) == layout_.imageSize, "image size");
        const std::uint64_t usedBits = std::uint64_t{layout_.width} * layout_.bitsPerPixel;
        const std::size_t usedBytes = static_cast<std::size_t>((usedBits + 7) / 8);
        for (std::uint32_t row = 0; row < layout_.height; ++row) {
            const std::size_t start = layout_.pixelOffset + std::size_t{row} * layout_.stride;
            for (std::size_t i = usedBytes; i < layout_.stride; ++i)
                Check(bytes_[start + i] == 0, "row padding not zero");
            if (layout_.bitsPerPixel == 32) {
                for (std::uint32_t x = 0; x < layout_.width; ++x)
                    Check(bytes_[start + 4 * std::size_t{x} + 3] == 0, "fourth byte not zero");
            }
            if (layout_.bitsPerPixel == 16) {
                for (std::uint32_t x = 0; x < layout_.width; ++x)
                    Check((bytes_[start + 2 * std::size_t{x} + 1] & 0x80) == 0, "bit 15 set");
            }
        }
    }

private:
    const BmpLayout& layout_;
    bool begun_ = false;
    bool firstWriteSeen_ = false;
    std::vector<unsigned char> bytes_;
    std::vector<unsigned char> writes_;
};

// A sink for pictures whose header cannot be read or whose bitmap cannot exist: never called.
class UntouchableSink : public ByteSink {
public:
    void Begin(std::uint32_t) override { Fail("Begin called for a refused picture"); }
    void WriteAt(std::uint32_t, const unsigned char*, std::size_t) override {
        Fail("write for a refused picture");
    }
};

struct ReferenceErrors {
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

[[noreturn]] void ReferenceExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ReferenceErrors*>(info->err)->exit, 1);
}
void ReferenceQuiet(j_common_ptr, int) {}

// The bytes in pieces of 4096, as the converter's reader hands them: on corrupt data libjpeg's
// result depends on where its input buffer ends (its fast Huffman path needs a full buffer), so
// the reference must see the same pieces. An end-of-image marker follows the data.
struct PieceSource {
    jpeg_source_mgr manager;
    const unsigned char* data;
    std::size_t size;
    std::size_t handedOut;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void PieceInit(j_decompress_ptr) {}
void PieceTerm(j_decompress_ptr) {}

boolean PieceFill(j_decompress_ptr info) {
    auto* source = reinterpret_cast<PieceSource*>(info->src);
    if (source->handedOut == source->size) {
        source->manager.next_input_byte = kEndOfImage;
        source->manager.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    const std::size_t piece = std::min<std::size_t>(4096, source->size - source->handedOut);
    source->manager.next_input_byte = source->data + source->handedOut;
    source->manager.bytes_in_buffer = piece;
    source->handedOut += piece;
    return TRUE;
}

void PieceSkip(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    auto skip = static_cast<std::size_t>(count);
    while (skip > info->src->bytes_in_buffer) {
        skip -= info->src->bytes_in_buffer;
        PieceFill(info);
    }
    info->src->next_input_byte += skip;
    info->src->bytes_in_buffer -= skip;
}

// The picture as libjpeg decodes it with the converter's settings, as
// blue, green, red rows top first; false for anything but a three-component colour picture, or
// when libjpeg refuses it.
bool ReferenceBgr(const unsigned char* data, std::size_t size, std::vector<unsigned char>& bgr) {
    jpeg_decompress_struct info{};
    ReferenceErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ReferenceExit;
    errors.manager.emit_message = ReferenceQuiet;
    if (setjmp(errors.exit) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    PieceSource source{};
    source.data = data;
    source.size = size;
    source.manager.init_source = PieceInit;
    source.manager.fill_input_buffer = PieceFill;
    source.manager.skip_input_data = PieceSkip;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = PieceTerm;
    info.src = &source.manager;
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 3 || info.jpeg_color_space == JCS_GRAYSCALE) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t{info.output_width} * 3;
    bgr.assign(rowBytes * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bgr.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const int scans = info.input_scan_number;
    jpeg_destroy_decompress(&info);
    Check(scans <= kMostScans, "a picture of more scans than the limit was converted");
    return true;
}

// Every pixel of a true-colour file against the reference decoding.
void CheckPixels(const std::vector<unsigned char>& file, const BmpLayout& layout,
                 const std::vector<unsigned char>& bgr) {
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        const unsigned char* row =
            file.data() + layout.pixelOffset + std::size_t{layout.height - 1 - y} * layout.stride;
        const unsigned char* expected = bgr.data() + std::size_t{y} * layout.width * 3;
        for (std::uint32_t x = 0; x < layout.width; ++x, expected += 3) {
            switch (layout.bitsPerPixel) {
            case 32:
                Check(std::memcmp(row + 4 * std::size_t{x}, expected, 3) == 0, "32-bit pixel");
                break;
            case 24:
                Check(std::memcmp(row + 3 * std::size_t{x}, expected, 3) == 0, "24-bit pixel");
                break;
            case 16: {
                const int word = row[2 * std::size_t{x}] | row[2 * std::size_t{x} + 1] << 8;
                const int packed =
                    (expected[0] >> 3) | (expected[1] >> 3) << 5 | (expected[2] >> 3) << 10;
                Check(word == packed, "16-bit pixel");
                break;
            }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int depth = kDepths[data[0] % 6];
    const unsigned char* jpeg = data + 1;
    const std::size_t jpegSize = size - 1;

    std::optional<BmpLayout> layout;
    try {
        const JpegDecoder header(CopyOfBytes(jpeg, jpegSize));
        layout = PlanBmp(header.Width(), header.Height(), depth);
    } catch (const ConversionError& error) {
        Check(error.Failure() == ConversionFailure::JpegError, "header fails but not as JPEG");
        UntouchableSink sink;
        try {
            WriteJpegAsBmp(CopyOfBytes(jpeg, jpegSize), depth, sink);
        } catch (const ConversionError& again) {
            Check(again.JpegMessageCode() == error.JpegMessageCode(), "header fails differently");
            return 0;
        }
        Fail("conversion succeeded where its header failed");
    }

    if (!layout) {
        UntouchableSink sink;
        try {
            WriteJpegAsBmp(CopyOfBytes(jpeg, jpegSize), depth, sink);
        } catch (const ConversionError& error) {
            Check(error.Failure() == ConversionFailure::BitmapTooLarge, "not refused as too large");
            return 0;
        }
        Fail("a bitmap over the format's size was written");
    }

    if (std::uint64_t{layout->width} * layout->height > kMaxDecodedPixels) return 0;
    CheckingSink sink(*layout);
    try {
        WriteJpegAsBmp(CopyOfBytes(jpeg, jpegSize), depth, sink);
    } catch (const ConversionError& error) {
        // The decoder may still refuse the picture once it starts; nothing is checked then.
        Check(error.Failure() == ConversionFailure::JpegError, "late refusal not from the decoder");
        return 0;
    }
    sink.CheckComplete();
    std::vector<unsigned char> bgr;
    if (depth >= 16 && ReferenceBgr(jpeg, jpegSize, bgr)) CheckPixels(sink.Bytes(), *layout, bgr);
    return 0;
}

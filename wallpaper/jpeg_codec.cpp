// libjpeg's decompressor with DCT scaling and its compressor, each step behind one setjmp.
#include "wallpaper/jpeg_codec.h"

#include "wallpaper/jpeg_error_exit.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace orvanel {

namespace {

// Decodes and encodes JPEGs in memory through libjpeg, whose errors leave a call by a jump rather
// than a return. The library calls that can fail therefore run in small steps through RunJpegStep,
// and what they need sits in a Decoding or Encoding outside the step, where its destructor
// releases it on success and on an exception. The lambdas of these steps capture nothing and reach
// that state through their argument. The caller's callbacks run between steps, not inside them.
struct Decoding {
    ~Decoding() { jpeg_destroy_decompress(&info); }
    JpegErrorExit errors;
    jpeg_decompress_struct info{};
    const unsigned char* jpeg = nullptr;
    std::size_t size = 0;
    JSAMPROW row = nullptr;
};

// libjpeg allocates the output buffer with malloc, so the destructor hands it to free, which also
// accepts the null it starts as.
struct Encoding {
    ~Encoding() {
        jpeg_destroy_compress(&info);
        std::free(output);
    }
    JpegErrorExit errors;
    jpeg_compress_struct info{};
    const RgbImage* picture = nullptr;
    int quality = 0;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
};

} // namespace

void DecodeJpegScaled(const unsigned char* jpeg, std::size_t size,
                      const std::function<int(const JpegSize&)>& sizeKnown,
                      const std::function<void(const unsigned char*, const JpegSize&)>& row) {
    Decoding d;
    d.info.err = InstallErrorExit(d.errors);
    d.info.client_data = &d.errors;
    d.jpeg = jpeg;
    d.size = size;
    RunJpegStep<Decoding>(
        d.errors, [](Decoding& s) { jpeg_create_decompress(&s.info); }, d);
    RunJpegStep<Decoding>(
        d.errors,
        [](Decoding& s) {
            jpeg_mem_src(&s.info, s.jpeg, static_cast<unsigned long>(s.size));
            jpeg_read_header(&s.info, TRUE);
        },
        d);
    // The scale has to be set after the header is read and before decompression starts: a result
    // of 4 means 4/8, so a width of 1000 decodes to 500.
    d.info.scale_num =
        static_cast<unsigned int>(sizeKnown(JpegSize{d.info.image_width, d.info.image_height}));
    d.info.scale_denom = 8;
    d.info.out_color_space = JCS_RGB;
    d.info.dct_method = JDCT_ISLOW;
    d.info.do_fancy_upsampling = TRUE;
    RunJpegStep<Decoding>(
        d.errors, [](Decoding& s) { jpeg_start_decompress(&s.info); }, d);
    // The row buffer is made here because the start step has now worked out output_width from the
    // scale.
    std::vector<unsigned char> pixels(std::size_t{d.info.output_width} * 3);
    d.row = pixels.data();
    const JpegSize scaled{d.info.output_width, d.info.output_height};
    while (d.info.output_scanline < d.info.output_height) {
        RunJpegStep<Decoding>(
            d.errors, [](Decoding& s) { jpeg_read_scanlines(&s.info, &s.row, 1); }, d);
        row(pixels.data(), scaled);
    }
    RunJpegStep<Decoding>(
        d.errors, [](Decoding& s) { jpeg_finish_decompress(&s.info); }, d);
}

std::vector<unsigned char> EncodeJpeg(const RgbImage& picture, int quality) {
    Encoding e;
    e.info.err = InstallErrorExit(e.errors);
    e.info.client_data = &e.errors;
    e.picture = &picture;
    e.quality = quality;
    RunJpegStep<Encoding>(
        e.errors, [](Encoding& s) { jpeg_create_compress(&s.info); }, e);
    RunJpegStep<Encoding>(
        e.errors,
        [](Encoding& s) {
            // Given a null buffer and size 0, libjpeg allocates the memory itself; pointer and
            // size are final after jpeg_finish_compress.
            jpeg_mem_dest(&s.info, &s.output, &s.outputSize);
            s.info.image_width = s.picture->width;
            s.info.image_height = s.picture->height;
            s.info.input_components = 3;
            s.info.in_color_space = JCS_RGB;
            // The defaults depend on in_color_space and overwrite other settings, so this call
            // comes after the colour space and before quality and Huffman options.
            jpeg_set_defaults(&s.info);
            jpeg_set_quality(&s.info, s.quality, TRUE);
            s.info.optimize_coding = TRUE;
            s.info.dct_method = JDCT_ISLOW;
            jpeg_start_compress(&s.info, TRUE);
            while (s.info.next_scanline < s.info.image_height) {
                auto row = const_cast<JSAMPROW>(s.picture->Row(s.info.next_scanline));
                jpeg_write_scanlines(&s.info, &row, 1);
            }
            jpeg_finish_compress(&s.info);
        },
        e);
    return std::vector<unsigned char>(e.output, e.output + e.outputSize);
}

} // namespace orvanel

// libjpeg's compressor writing to memory, behind the one guarded call.
#include "picture/jpeg_encoder.h"

#include "picture/jpeg_error_exit.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace orvanel {

namespace {

// Compresses an RGB picture into a JPEG in memory. EncodeJpeg puts all the state in one Encoding
// outside the guarded steps, so it outlives libjpeg's jump on an error, and its destructor
// releases the compressor and the output buffer whether the call returns or throws. The steps are
// captureless lambdas holding nothing with a destructor, since a jump skips those.
struct Encoding {
    ~Encoding() {
        jpeg_destroy_compress(&info);
        std::free(output);
    }
    JpegErrorExit errors;
    jpeg_compress_struct info{};
    const RgbImage* picture = nullptr;
    int quality = 0;
    ChromaSampling sampling = ChromaSampling::Quarter;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
};

// The brightness component's sampling factor along each side; the two colour components take 1.
int LumaSamplingFactor(ChromaSampling sampling) {
    switch (sampling) {
    case ChromaSampling::Full: return 1;
    case ChromaSampling::Quarter: return 2;
    }
    // Reached only by a value outside the enumerators, which is sampled like Quarter.
    return 2;
}

} // namespace

std::vector<unsigned char> EncodeJpeg(const RgbImage& picture, int quality,
                                      ChromaSampling sampling) {
    Encoding e;
    // Both fields come before jpeg_create_compress, which can already fail and keeps them while
    // zeroing the rest.
    e.info.err = InstallErrorExit(e.errors);
    e.info.client_data = &e.errors;
    e.picture = &picture;
    e.quality = quality;
    e.sampling = sampling;
    RunJpegStep<Encoding>(
        e.errors, [](Encoding& s) { jpeg_create_compress(&s.info); }, e);
    RunJpegStep<Encoding>(
        e.errors,
        [](Encoding& s) {
            // With output null and outputSize 0, libjpeg allocates the buffer itself with malloc,
            // hence the std::free.
            jpeg_mem_dest(&s.info, &s.output, &s.outputSize);
            s.info.image_width = s.picture->width;
            s.info.image_height = s.picture->height;
            s.info.input_components = 3;
            s.info.in_color_space = JCS_RGB;
            jpeg_set_defaults(&s.info);
            jpeg_set_quality(&s.info, s.quality, TRUE);
            // Set after jpeg_set_defaults, which would overwrite it. Factor 2 against 1 stores a
            // 16 x 12 picture's colour as 8 x 6.
            s.info.comp_info[0].h_samp_factor = LumaSamplingFactor(s.sampling);
            s.info.comp_info[0].v_samp_factor = LumaSamplingFactor(s.sampling);
            s.info.optimize_coding = TRUE;
            s.info.dct_method = JDCT_ISLOW;
            jpeg_start_compress(&s.info, TRUE);
            // jpeg_write_scanlines advances next_scanline, which ends the loop.
            while (s.info.next_scanline < s.info.image_height) {
                auto row = const_cast<JSAMPROW>(s.picture->Row(s.info.next_scanline));
                jpeg_write_scanlines(&s.info, &row, 1);
            }
            jpeg_finish_compress(&s.info);
        },
        e);
    // outputSize is final only after jpeg_finish_compress; the copy leaves the buffer to the
    // destructor.
    return std::vector<unsigned char>(e.output, e.output + e.outputSize);
}

} // namespace orvanel

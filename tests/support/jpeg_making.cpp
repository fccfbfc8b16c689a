// JPEGs made for tests with libjpeg's compressor, their frame headers read and rewritten, and
// decoded back.
#include "support/jpeg_making.h"
#include "support/byte_copies.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace orvanel::test {

namespace {

// Makes JPEGs in memory and inspects or edits them by their marker segments. The makers hand
// CompressRows one callback that adjusts libjpeg's settings and one that fills each row, so no
// whole picture is held as pixels while compressing. FrameMarkerAt and ScansOf walk a finished
// JPEG and return byte offsets, which the functions that rewrite the frame size, read the frame
// header or repeat a scan then use. Editing works on copies, so the caller's JPEG stays unchanged.
JSAMPLE GradientChannel(int x, int y, int channel) {
    switch (channel) {
    // Integer division raises the value by one about every 32 pixels: x = 4096 gives 127 and x =
    // 8191 gives 255. From x = 8224 the cast starts again at 0.
    case 0: return static_cast<JSAMPLE>(x * 255 / 8191);
    case 1: return static_cast<JSAMPLE>(y * 255 / 8191);
    default: return 128;
    }
}

Bytes GradientJpegCoded(int width, int height, bool progressive) {
    return CompressRows(
        width, height, 3, JCS_RGB,
        [progressive](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 50, TRUE);
            if (progressive) jpeg_simple_progression(&info);
        },
        [width](int y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c)
                    row[3 * static_cast<std::size_t>(x) + c] = GradientChannel(x, y, c);
            }
        });
}

// Where the frame header (SOFn) starts: its marker, then length, precision, height, width and
// the number of components.
std::size_t FrameMarkerAt(const Bytes& jpeg) {
    // Skips the two-byte start-of-image marker, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const unsigned char marker = jpeg[at + 1];
        // 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic conditioning) lie in the
        // same range but start no frame.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            return at;
        }
        // A segment's length counts its own two bytes but not the marker: a length of 16 moves on
        // by 18.
        at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
    }
    throw std::runtime_error("no frame header");
}

// A scan: where its start-of-scan marker begins and where its coded data ends.
struct Scan {
    std::size_t start = 0;
    std::size_t end = 0;
    bool refinement = false; // Ah, the successive approximation's high bit, is not 0
};

// The end of the coded data starting at at: the next marker that is neither a stuffed zero nor
// a restart marker.
std::size_t CodedDataEnd(const Bytes& jpeg, std::size_t at) {
    for (; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] != 0xFF) continue;
        const unsigned char next = jpeg[at + 1];
        // After 0xFF, another 0xFF is a fill byte; the loop then judges the last 0xFF of the run
        // by what follows it.
        if (next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7)) return at;
    }
    throw std::runtime_error("coded data without an end");
}

// Every scan of the JPEG in order, and where its end-of-image marker is.
std::vector<Scan> ScansOf(const Bytes& jpeg, std::size_t* endOfImage = nullptr) {
    std::vector<Scan> scans;
    std::size_t at = 2;
    while (at + 2 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) throw std::runtime_error("no marker where one belongs");
        const unsigned char marker = jpeg[at + 1];
        if (marker == 0xD9) {
            if (endOfImage) *endOfImage = at;
            return scans;
        }
        // The at() calls throw std::out_of_range when the data breaks off inside a segment header.
        const std::size_t length = jpeg.at(at + 2) << 8 | jpeg.at(at + 3);
        if (marker != 0xDA) {
            at += 2 + length;
            continue;
        }
        const std::size_t components = jpeg.at(at + 4);
        Scan scan;
        scan.start = at;
        // The component count is followed by two bytes for each component, then the first and last
        // coefficient, then the byte whose high half is Ah. With one component that byte is at +
        // 9.
        scan.refinement = (jpeg.at(at + 4 + 1 + 2 * components + 2) >> 4) != 0;
        scan.end = CodedDataEnd(jpeg, at + 2 + length);
        scans.push_back(scan);
        // Tables between scans are ordinary segments, so the walk goes on from the marker that
        // ended the coded data.
        at = scan.end;
    }
    throw std::runtime_error("no end-of-image marker");
}

} // namespace

Bytes CompressRows(int width, int height, int components, J_COLOR_SPACE colorSpace,
                   const std::function<void(jpeg_compress_struct&)>& configure,
                   const std::function<void(int, JSAMPLE*)>& fillRow) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    jpeg_mem_dest(&info, &output, &outputSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = colorSpace;
    // The defaults depend on the input colour space and component count, so those are set first.
    // configure runs afterwards, or its changes would be overwritten.
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    // jpeg_write_scanlines advances next_scanline, which therefore both ends the loop and names
    // the row to fill.
    while (info.next_scanline < info.image_height) {
        fillRow(static_cast<int>(info.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Finishing the compression flushes the last bytes and sets the final pointer and size, so the
    // copy comes after it. libjpeg allocated the buffer with malloc and leaves it to the caller to
    // free.
    Bytes jpeg(output, output + outputSize);
    jpeg_destroy_compress(&info);
    std::free(output);
    return jpeg;
}

Bytes TwoComponentJpeg() {
    return CompressRows(
        16, 16, 2, JCS_UNKNOWN, [](jpeg_compress_struct&) {},
        [](int y, JSAMPLE* samples) {
            // Samples wrap at 256: in row 15, i = 15 gives 255 and i = 16 gives 0.
            for (int i = 0; i < 16 * 2; ++i)
                samples[i] = static_cast<JSAMPLE>(y * 16 + i);
        });
}

Bytes GradientJpeg(int width, int height) {
    return GradientJpegCoded(width, height, false);
}

Bytes ProgressiveGradientJpeg(int width, int height) {
    return GradientJpegCoded(width, height, true);
}

Bytes DecodingTooLargeToHold() {
    const Bytes jpeg = CompressRows(
        64, 64, 3, JCS_RGB,
        [](jpeg_compress_struct& info) {
            // By default libjpeg halves the colour components in both directions. Factors of 1
            // keep all three at full size, so the enlarged frame needs 32768 x 30000 x 3
            // coefficients of two bytes, 5,898,240,000 bytes.
            for (int c = 0; c < 3; ++c) {
                info.comp_info[c].h_samp_factor = 1;
                info.comp_info[c].v_samp_factor = 1;
            }
            jpeg_simple_progression(&info);
        },
        [](int y, JSAMPLE* row) {
            for (int x = 0; x < 64; ++x) {
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] = GradientChannel(x, y, c);
            }
        });
    return WithFrameSize(jpeg, 32768, 30000);
}

int ScanCount(const Bytes& jpeg) {
    return static_cast<int>(ScansOf(jpeg).size());
}

Bytes WithRefinementScanRepeated(const Bytes& jpeg, int scans) {
    std::size_t endOfImage = 0;
    const std::vector<Scan> found = ScansOf(jpeg, &endOfImage);
    // Searching backwards finds the last refinement scan. A baseline JPEG has none and is refused.
    const auto last = std::find_if(found.rbegin(), found.rend(),
                                   [](const Scan& scan) { return scan.refinement; });
    if (last == found.rend()) throw std::runtime_error("no refinement scan");
    if (scans < static_cast<int>(found.size())) throw std::invalid_argument("fewer scans");
    Bytes repeated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(endOfImage));
    // With 10 scans found and 12 asked for, two copies are added; asking for 10 adds none.
    for (int i = static_cast<int>(found.size()); i < scans; ++i)
        repeated.insert(repeated.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(last->start),
                        jpeg.begin() + static_cast<std::ptrdiff_t>(last->end));
    repeated.insert(repeated.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(endOfImage),
                    jpeg.end());
    return repeated;
}

Bytes WithFrameSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    const std::size_t at = FrameMarkerAt(jpeg);
    // After the marker come two length bytes and one precision byte, then height before width,
    // high byte first. A height of 30000 is stored as 0x75 0x30.
    jpeg.at(at + 5) = static_cast<unsigned char>(height >> 8);
    jpeg.at(at + 6) = static_cast<unsigned char>(height);
    jpeg.at(at + 7) = static_cast<unsigned char>(width >> 8);
    jpeg.at(at + 8) = static_cast<unsigned char>(width);
    return jpeg;
}

Frame FrameOf(const Bytes& jpeg) {
    const std::size_t at = FrameMarkerAt(jpeg);
    return Frame{jpeg.at(at + 1), jpeg.at(at + 9)};
}

RgbImage DecodedRgb(const Bytes& jpeg) {
    return DecodedRgbImage(CopyOfBytes(jpeg.data(), jpeg.size()));
}

Bytes ProgressiveJpegOfScans(int width, int height, int scans) {
    // The script has one DC scan, scans - 4 single-coefficient scans and three closing ones. With
    // 5, coefficient 1 stands alone and 2 to 63 follow; with 66, coefficients 1 to 62 stand alone
    // and only 63 is left.
    if (scans < 5 || scans > 66) throw std::invalid_argument("scans");
    std::vector<jpeg_scan_info> script;
    // A progressive scan may combine components only for DC, and a component's DC scan must
    // precede its AC scans, so this one comes first.
    script.push_back(jpeg_scan_info{3, {0, 1, 2, 0}, 0, 0, 0, 0});
    const int single = scans - 4;
    for (int k = 1; k <= single; ++k)
        script.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, 0, 0});
    script.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, single + 1, 63, 0, 0});
    script.push_back(jpeg_scan_info{1, {1, 0, 0, 0}, 1, 63, 0, 0});
    script.push_back(jpeg_scan_info{1, {2, 0, 0, 0}, 1, 63, 0, 0});
    return CompressRows(
        width, height, 3, JCS_RGB,
        [&script](jpeg_compress_struct& info) {
            // libjpeg gets only a pointer to the script, which stays alive because CompressRows
            // returns before the vector goes.
            info.scan_info = script.data();
            info.num_scans = static_cast<int>(script.size());
        },
        [width](int y, JSAMPLE* row) {
            for (int i = 0; i < width * 3; ++i)
                row[i] = static_cast<JSAMPLE>((i * 7 + y * 13) % 256);
        });
}

Bytes WithExifOrientation(const Bytes& jpeg, int value, bool bigEndian) {
    // The TIFF structure's 16- and 32-bit numbers in the order it names.
    const auto number = [bigEndian](Bytes& to, std::uint32_t n, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            // 0x0112 in two bytes becomes 01 12 in big-endian order and 12 01 in little-endian
            // order.
            const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
            to.push_back(static_cast<unsigned char>(n >> shift));
        }
    };
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.push_back(bigEndian ? 'M' : 'I');
    payload.push_back(bigEndian ? 'M' : 'I');
    number(payload, 42, 2);
    // Offsets count from the byte order mark, not from the Exif prefix: 2 + 2 + 4 bytes make 8.
    number(payload, 8, 4);      // the first image directory, right after this header
    number(payload, 1, 2);      // one entry
    number(payload, 0x0112, 2); // Orientation
    number(payload, 3, 2);      // SHORT
    number(payload, 1, 4);      // one value, held in the entry itself
    number(payload, static_cast<std::uint32_t>(value), 2);
    // The entry's value field is four bytes wide; a SHORT fills the first two in either byte
    // order, and zeros pad the rest.
    number(payload, 0, 2);
    number(payload, 0, 4); // no next directory
    // The length includes its own two bytes: the payload of 32 gives 34. Segment lengths are
    // big-endian whatever order the TIFF part uses.
    const std::size_t length = payload.size() + 2;
    Bytes segment = {0xFF, 0xE1};
    segment.push_back(static_cast<unsigned char>(length >> 8));
    segment.push_back(static_cast<unsigned char>(length & 0xFF));
    segment.insert(segment.end(), payload.begin(), payload.end());
    Bytes tagged = jpeg;
    tagged.insert(tagged.begin() + 2, segment.begin(), segment.end());
    return tagged;
}

} // namespace orvanel::test

// Decoding a JPEG held in memory with libjpeg: its source, error and progress managers and the
// settings.
#include "picture/jpeg_decoder.h"

#include "picture/conversion_error.h"
#include "picture/ink_colours.h"
#include "picture/jpeg_error_exit.h"
#include "picture/quantizer_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

namespace orvanel {

namespace {

// The source hands the decoder the data in pieces of this size, as a file reader would.
constexpr std::size_t kPieceSize = 4096;
constexpr int kQuantizedColors = 236;
// Indexed rows decoded per call on their way to blue, green, red rows.
constexpr std::size_t kIndexedRowsPerRead = 8;
// Rows of inks decoded per call on their way to colours.
constexpr std::size_t kInkRowsPerRead = 8;
// Rows decoded per call at most while their full colours are kept.
constexpr std::size_t kKeptRowsPerRead = 16;
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
// More scans than any picture needs (a progressive file has about ten): each scan is decoded
// over the whole picture, so a file of thousands of repeated scans would keep the decoder busy
// for minutes.
constexpr int kMostScans = 500;
constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr unsigned kLongestMarker = 0xFFFF;

} // namespace

struct JpegDecoder::Session : JpegErrorExit {
    // Also right after a failed create or a failed header: libjpeg frees what it allocated.
    ~Session() { jpeg_destroy_decompress(&decompress); }

    jpeg_decompress_struct decompress{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    FileBytes jpeg;
    std::size_t handedOut = 0;
    // The arguments and result of jpeg_read_scanlines for the guarded call.
    JSAMPARRAY rows = nullptr;
    JDIMENSION rowCount = 0;
    JDIMENSION rowsRead = 0;
    // The two-pass quantizer's own row method while its input rows are kept, and where they go.
    QuantizeRows quantize = nullptr;
    unsigned char* keptRows = nullptr;
    std::size_t keptRowBytes = 0;
    std::size_t keptRoom = 0; // rows there is room for
    std::size_t keptCount = 0;
};

namespace {

using Session = JpegDecoder::Session;

Session& SessionOf(j_decompress_ptr info) {
    return *static_cast<Session*>(static_cast<JpegErrorExit*>(info->client_data));
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
    Session& session = SessionOf(info);
    const std::size_t remaining = session.jpeg.size - session.handedOut;
    if (remaining == 0) {
        if (session.handedOut == 0) ERREXIT(info, JERR_INPUT_EMPTY);
        // Cut-off data: end the picture here; the decoder fills the rows it could not decode.
        WARNMS(info, JWRN_JPEG_EOF);
        session.source.next_input_byte = kEndOfImage;
        session.source.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    const std::size_t piece = std::min(kPieceSize, remaining);
    session.source.next_input_byte = session.jpeg.data.get() + session.handedOut;
    session.source.bytes_in_buffer = piece;
    session.handedOut += piece;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& source = SessionOf(info).source;
    auto skip = static_cast<std::size_t>(count);
    while (skip > source.bytes_in_buffer) {
        skip -= source.bytes_in_buffer;
        FillInputBuffer(info);
    }
    source.next_input_byte += skip;
    source.bytes_in_buffer -= skip;
}

// libjpeg calls its progress monitor before each step of input: a scan past the limit is refused
// before any of it is decoded, through the error exit, as a file whose sequence of scans
// (its progression) is invalid.
void RefuseScansPastTheLimit(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans) {
        ERREXIT(info, JERR_BAD_PROGRESSION);
    }
}

// Keeps a copy of the full-colour rows the two-pass quantizer takes in, then quantizes them.
void QuantizeKeepingFullColour(j_decompress_ptr info, JSAMPARRAY input, JSAMPARRAY output,
                               int count) {
    Session& session = SessionOf(info);
    for (int i = 0; i < count; ++i, ++session.keptCount) {
        if (session.keptCount < session.keptRoom) {
            std::memcpy(session.keptRows + session.keptCount * session.keptRowBytes, input[i],
                        session.keptRowBytes);
        }
    }
    session.quantize(info, input, output, count);
}

// Frees the bytes once the decoder has read up to the end of the picture; should it ask again,
// it gets the end-of-image marker.
void ReleaseInput(Session& session) {
    session.jpeg.data.reset();
    session.jpeg.size = session.handedOut;
    session.source.next_input_byte = kEndOfImage;
    session.source.bytes_in_buffer = 0;
}

using Step = void (*)(Session&);

void Run(Session& session, Step step) {
    RunJpegStep<Session>(session, step, session);
}

bool IsGrayscale(const jpeg_decompress_struct& decompress) {
    return decompress.jpeg_color_space == JCS_GRAYSCALE;
}

// Print and design tools' four-component files: libjpeg gives their inks, which the decoder
// turns into colours itself.
bool IsInked(const jpeg_decompress_struct& decompress) {
    return decompress.jpeg_color_space == JCS_CMYK || decompress.jpeg_color_space == JCS_YCCK;
}

} // namespace

JpegDecoder::JpegDecoder(FileBytes jpeg) : session_(std::make_unique<Session>()) {
    Session& session = *session_;
    session.jpeg = std::move(jpeg);
    session.decompress.err = InstallErrorExit(session);
    session.decompress.client_data = static_cast<JpegErrorExit*>(&session);
    Run(session, [](Session& s) { jpeg_create_decompress(&s.decompress); });

    // Set after creating, which clears every field but err and client_data.
    session.progress.progress_monitor = RefuseScansPastTheLimit;
    session.decompress.progress = &session.progress;

    session.source.init_source = InitSource;
    session.source.fill_input_buffer = FillInputBuffer;
    session.source.skip_input_data = SkipInputData;
    session.source.resync_to_restart = jpeg_resync_to_restart;
    session.source.term_source = TermSource;
    session.decompress.src = &session.source;
    Run(session, [](Session& s) {
        jpeg_save_markers(&s.decompress, kExifMarker, kLongestMarker);
        jpeg_read_header(&s.decompress, TRUE);
    });
    for (jpeg_saved_marker_ptr marker = session.decompress.marker_list; marker;
         marker = marker->next) {
        if (marker->marker != kExifMarker || !IsExifPayload(marker->data, marker->data_length))
            continue;
        orientation_ = ExifOrientationOf(marker->data, marker->data_length);
        break;
    }
}

JpegDecoder::~JpegDecoder() = default;

std::uint32_t JpegDecoder::Width() const {
    return session_->decompress.image_width;
}
std::uint32_t JpegDecoder::Height() const {
    return session_->decompress.image_height;
}

JpegDecodingFacts JpegDecoder::Facts() const {
    const jpeg_decompress_struct& decompress = session_->decompress;
    return JpegDecodingFacts{decompress.image_width, decompress.image_height, orientation_,
                             decompress.input_scan_number, decompress.err->num_warnings};
}

void JpegDecoder::Start(DecodedPixels colourPixels, FullColourRows fullColour) {
    jpeg_decompress_struct& decompress = session_->decompress;
    decompress.scale_num = 1;
    decompress.scale_denom = 1;
    decompress.dct_method = JDCT_FLOAT;
    decompress.do_fancy_upsampling = TRUE;
    decompress.do_block_smoothing = TRUE;
    pixels_ = colourPixels;
    if (IsGrayscale(decompress)) {
        decompress.out_color_space = JCS_GRAYSCALE;
        decompress.quantize_colors = TRUE;
        decompress.two_pass_quantize = FALSE;
        pixels_ = DecodedPixels::Indexed;
    } else if (IsInked(decompress)) {
        decompress.out_color_space = JCS_CMYK;
        decompress.quantize_colors = FALSE;
    } else if (colourPixels == DecodedPixels::Indexed) {
        decompress.out_color_space = JCS_RGB;
        decompress.quantize_colors = TRUE;
        decompress.two_pass_quantize = TRUE;
    } else {
        decompress.out_color_space =
            colourPixels == DecodedPixels::Bgrx ? JCS_EXT_BGRX : JCS_EXT_BGR;
        decompress.quantize_colors = FALSE;
    }
    decompress.desired_number_of_colors = kQuantizedColors;
    decompress.dither_mode = JDITHER_FS;
    Run(*session_, [](Session& s) { jpeg_start_decompress(&s.decompress); });
    if (jpeg_input_complete(&decompress)) ReleaseInput(*session_);

    keepsFullColour_ = fullColour == FullColourRows::Kept && pixels_ == DecodedPixels::Indexed;
    if (keepsFullColour_) {
        fullColour_.resize(kKeptRowsPerRead * std::size_t{decompress.output_width} * 3);
        if (decompress.quantize_colors && decompress.two_pass_quantize) {
            session_->quantize = ReplaceQuantizeRows(decompress, QuantizeKeepingFullColour);
            session_->keptRowBytes = std::size_t{decompress.output_width} * 3;
        }
    }

    palette_.clear();
    if (IsInked(decompress)) {
        inks_.resize(std::size_t{decompress.output_width} * 4 * kInkRowsPerRead);
        if (pixels_ != DecodedPixels::Indexed) return;
        palette_ = InkPalette();
        inkColours_.resize(std::size_t{decompress.output_width} * 3);
        inkDither_.emplace(decompress.output_width);
        return;
    }
    if (!decompress.quantize_colors) return;
    const bool gray = decompress.out_color_components == 1;
    for (int i = 0; i < decompress.actual_number_of_colors; ++i) {
        const JSAMPLE red = decompress.colormap[0][i];
        palette_.push_back(gray ? Rgb{red, red, red}
                                : Rgb{red, decompress.colormap[1][i], decompress.colormap[2][i]});
    }
}

DecodedPixels JpegDecoder::Pixels() const {
    return pixels_;
}

const unsigned char* JpegDecoder::FullColourRow(std::size_t i) const {
    if (!keepsFullColour_) throw std::logic_error("full colours not kept");
    return fullColour_.data() + i * Width() * 3;
}

PixelOrder JpegDecoder::FullColourOrder() const {
    // libjpeg's quantizer takes red, green, blue; the gray levels and inks come as Bgr rows do.
    return session_->quantize ? PixelOrder::Rgb : PixelOrder::Bgr;
}

std::size_t JpegDecoder::ReadRows(unsigned char* const* rows, std::size_t count) {
    if (keepsFullColour_) count = std::min(count, kKeptRowsPerRead);
    if (IsInked(session_->decompress)) return ReadInkedRows(rows, count);
    Session& session = *session_;
    session.keptRows = session.quantize ? fullColour_.data() : nullptr;
    session.keptRoom = session.quantize ? count : 0;
    session.keptCount = 0;
    const std::size_t read = ReadDecodedRows(rows, count);
    if (session.quantize && session.keptCount != read)
        throw std::logic_error("the quantizer took other rows than it gave");
    if (keepsFullColour_ && !session.quantize) {
        for (std::size_t i = 0; i < read; ++i)
            IndicesToBgr(rows[i], Width(), palette_, KeptRow(i));
    }
    return read;
}

// Decodes the inks of up to kInkRowsPerRead rows, then gives their colours as Pixels() says.
std::size_t JpegDecoder::ReadInkedRows(unsigned char* const* rows, std::size_t count) {
    const std::size_t width = Width();
    unsigned char* inkRows[kInkRowsPerRead];
    for (std::size_t i = 0; i < kInkRowsPerRead; ++i)
        inkRows[i] = inks_.data() + i * width * 4;
    const std::size_t read = ReadDecodedRows(inkRows, std::min(count, kInkRowsPerRead));
    const bool inverted = session_->decompress.saw_Adobe_marker;
    for (std::size_t i = 0; i < read; ++i) {
        switch (pixels_) {
        case DecodedPixels::Bgr: InksToBgr(inkRows[i], width, inverted, 3, rows[i]); break;
        case DecodedPixels::Bgrx: InksToBgr(inkRows[i], width, inverted, 4, rows[i]); break;
        case DecodedPixels::Indexed: {
            unsigned char* colours = keepsFullColour_ ? KeptRow(i) : inkColours_.data();
            InksToBgr(inkRows[i], width, inverted, 3, colours);
            inkDither_->Row(colours, rows[i]);
            break;
        }
        }
    }
    return read;
}

std::size_t JpegDecoder::ReadDecodedRows(unsigned char* const* rows, std::size_t count) {
    Session& session = *session_;
    if (session.decompress.output_scanline >= session.decompress.output_height) {
        throw std::logic_error("no rows left to decode");
    }
    session.rows = const_cast<JSAMPARRAY>(rows);
    session.rowCount = static_cast<JDIMENSION>(count);
    std::size_t read = 0;
    // A source in memory never suspends, so every call yields rows until the picture ends.
    while (read == 0) {
        Run(session, [](Session& s) {
            s.rowsRead = jpeg_read_scanlines(&s.decompress, s.rows, s.rowCount);
        });
        read = session.rowsRead;
    }
    return read;
}

void JpegDecoder::ReadBgrRows(unsigned char* const* rows, std::size_t count) {
    const DecodedPixels pixels = Pixels();
    if (pixels == DecodedPixels::Bgrx)
        throw std::logic_error("rows not in blue, green, red or indices");
    std::size_t done = 0;
    if (pixels == DecodedPixels::Bgr) {
        while (done < count)
            done += ReadRows(rows + done, count - done);
        return;
    }
    const std::size_t width = Width();
    indices_.resize(width * kIndexedRowsPerRead);
    unsigned char* indexRows[kIndexedRowsPerRead];
    for (std::size_t i = 0; i < kIndexedRowsPerRead; ++i)
        indexRows[i] = indices_.data() + i * width;
    while (done < count) {
        const std::size_t read = ReadRows(indexRows, std::min(kIndexedRowsPerRead, count - done));
        for (std::size_t i = 0; i < read; ++i)
            IndicesToBgr(indexRows[i], width, palette_, rows[done + i]);
        done += read;
    }
}

void JpegDecoder::Finish() {
    Run(*session_, [](Session& s) { jpeg_finish_decompress(&s.decompress); });
}

RgbImage DecodedRgbImage(FileBytes jpeg) {
    JpegDecoder decoder(std::move(jpeg));
    decoder.Start(DecodedPixels::Bgr);
    RgbImage picture;
    picture.width = decoder.Width();
    picture.height = decoder.Height();
    picture.pixels.resize(std::size_t{picture.width} * picture.height * 3);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        unsigned char* const row[] = {picture.Row(y)};
        decoder.ReadBgrRows(row, 1);
        for (unsigned char* pixel = row[0]; pixel < row[0] + std::size_t{picture.width} * 3;
             pixel += 3)
            std::swap(pixel[0], pixel[2]);
    }
    decoder.Finish();
    return picture;
}

void IndicesToBgr(const unsigned char* indices, std::size_t count, const std::vector<Rgb>& palette,
                  unsigned char* bgr) {
    for (std::size_t x = 0; x < count; ++x, bgr += 3) {
        const Rgb& colour = palette[indices[x]];
        bgr[0] = colour.blue;
        bgr[1] = colour.green;
        bgr[2] = colour.red;
    }
}

} // namespace orvanel

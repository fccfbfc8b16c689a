// Decoding a JPEG held in memory with libjpeg, at full size with the converter's settings.
#pragma once

#include "picture/exif_orientation.h"
#include "picture/ink_colours.h"
#include "picture/pixel_order.h"
#include "picture/rgb_colour.h"
#include "picture/rgb_image.h"
#include "platform/file_bytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvanel {

// How decoded rows come out of the decoder.
enum class DecodedPixels {
    Bgr,     // 3 bytes per pixel: blue, green, red
    Bgrx,    // 4 bytes per pixel: blue, green, red, 0xFF
    Indexed, // 1 byte per pixel: an index into a palette
};

// Whether an Indexed decoding keeps each row's full colours too, those its indices were made from.
enum class FullColourRows {
    Dropped,
    Kept,
};

// What a decoding saw of a file, for whoever decides how far to trust the file itself.
struct JpegDecodingFacts {
    std::uint32_t width = 0; // as stored, before any turn
    std::uint32_t height = 0;
    ExifOrientation orientation = ExifOrientation::Upright;
    int scans = 0;     // start-of-scan markers read
    long warnings = 0; // libjpeg's warnings, a cut-off end among them
};

// One picture's decoding. Every libjpeg failure (its error exit) is thrown as a ConversionError
// of kind JpegError carrying libjpeg's message code, and its running out of memory as
// std::bad_alloc (jpeg_error_exit.h); warnings and trace messages are dropped. A
// file of more than 500 scans fails as JERR_BAD_PROGRESSION when the 501st begins.
class JpegDecoder {
public:
    // Reads the header. An empty input and one that is not a JPEG fail here.
    explicit JpegDecoder(FileBytes jpeg);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    std::uint32_t Width() const;
    std::uint32_t Height() const;
    // The Exif Orientation of the file's first Exif segment; Upright without one.
    ExifOrientation Orientation() const { return orientation_; }
    // What the decoding has seen so far; complete once Finish has returned.
    JpegDecodingFacts Facts() const;

    // Starts decoding at full size: float inverse DCT, fancy upsampling, block smoothing. A
    // grayscale picture always comes out through 236 gray levels (one-pass quantization); a
    // colour picture comes out as colourPixels says, Indexed through 236 colours (two-pass).
    // Both quantizations use Floyd-Steinberg dithering. A CMYK or YCCK picture's inks come out
    // as colours (ink_colours.h), Indexed through the fixed InkPalette, dithered the same way. The
    // decoder lets go of the bytes when decoding has taken them all in (as for progressive files).
    // With fullColour Kept and Indexed rows, every ReadRows keeps the rows' full colours as well:
    // a colour picture's as libjpeg hands them to its quantizer, a grayscale picture's gray
    // levels, an inked picture's colours before they are dithered. They are the very rows a
    // decoding to Bgr gives, the same bytes in FullColourOrder().
    void Start(DecodedPixels colourPixels, FullColourRows fullColour = FullColourRows::Dropped);
    DecodedPixels Pixels() const;
    // The kept full colours of the i-th row the last ReadRows decoded (i below what it returned),
    // Width() pixels in FullColourOrder(). Only while full colours are kept.
    const unsigned char* FullColourRow(std::size_t i) const;
    PixelOrder FullColourOrder() const;
    // The colours behind the indices when Pixels() is Indexed; empty otherwise.
    const std::vector<Rgb>& Palette() const { return palette_; }
    // Decodes at least one and at most count of the next rows into rows[0], rows[1], ... (each
    // Width() pixels as Pixels() says); returns how many. Call only while rows remain.
    std::size_t ReadRows(unsigned char* const* rows, std::size_t count);
    // Decodes exactly the next count rows into rows[0], rows[1], ... as blue, green, red
    // triplets: Bgr rows as they come, Indexed ones expanded through Palette(). Not for Bgrx.
    void ReadBgrRows(unsigned char* const* rows, std::size_t count);
    // Ends decoding once every row has been read.
    void Finish();

    // libjpeg's objects with the source reading from memory; only the decoder's source sees it.
    struct Session;

private:
    std::size_t ReadDecodedRows(unsigned char* const* rows, std::size_t count);
    std::size_t ReadInkedRows(unsigned char* const* rows, std::size_t count);
    unsigned char* KeptRow(std::size_t i) { return fullColour_.data() + i * Width() * 3; }

    std::unique_ptr<Session> session_;
    DecodedPixels pixels_ = DecodedPixels::Bgr;
    std::vector<unsigned char> inks_;       // a CMYK picture's rows as decoded
    std::vector<unsigned char> inkColours_; // one of them as colours, on its way to indices
    std::optional<InkDither> inkDither_;
    ExifOrientation orientation_ = ExifOrientation::Upright;
    std::vector<Rgb> palette_;
    std::vector<unsigned char> indices_; // Indexed rows on their way to ReadBgrRows' rows
    bool keepsFullColour_ = false;
    std::vector<unsigned char> fullColour_; // the last ReadRows' rows in full colour, when kept
};

// The JPEG decoded at its full size in red, green, blue, as the conversion decodes it for 24
// bits (a grayscale one through its 236 gray levels).
RgbImage DecodedRgbImage(FileBytes jpeg);

// Expands count palette indices into blue, green, red triplets at bgr.
void IndicesToBgr(const unsigned char* indices, std::size_t count, const std::vector<Rgb>& palette,
                  unsigned char* bgr);

} // namespace orvanel

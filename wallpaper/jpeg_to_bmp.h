// Turning a JPEG held in memory into the bytes of a BMP file at a given colour depth.
#pragma once

#include "wallpaper/conversion_error.h"
#include "wallpaper/jpeg_decoder.h"

#include <cstddef>
#include <cstdint>

namespace orvanel {

// Where the BMP file's bytes go. Rows arrive out of order, so writes name their offset.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Called once, after the picture has started decoding and before any write.
    virtual void Begin(std::uint32_t fileSize) = 0;
    // Every byte of the file is written exactly once, the headers first.
    virtual void WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) = 0;
};

// Decodes the JPEG and writes it as a BMP of bitsPerPixel 1, 4, 8, 16, 24 or 32 to sink: below 16
// bits through the decoder's palette (at 8 bits its 236 colours; at 4 and 1 bits each of them
// mapped to the nearest fixed colour). Throws ConversionError when the JPEG library fails or the
// bitmap does not fit the format (then before Begin), std::bad_alloc, and whatever sink throws.
void WriteJpegAsBmp(FileBytes jpeg, int bitsPerPixel, ByteSink& sink);

} // namespace orvanel

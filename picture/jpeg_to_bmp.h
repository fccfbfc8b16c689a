// Turning a JPEG held in memory into the bytes of a BMP file at a given colour depth.
#pragma once

#include "picture/conversion_error.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_row_sink.h"
#include "platform/byte_sink.h"

namespace orvanel {

// Decodes the JPEG and writes it as a BMP of bitsPerPixel 1, 4, 8, 16, 24 or 32 to sink (Begin
// once the picture has started decoding, then every byte once, the headers first), upright as
// its Exif Orientation says: below 16 bits through the decoder's palette (at 8 bits its 236
// colours; at 4 and 1 bits each of them mapped to the nearest fixed colour). rows, when given,
// takes the same decoded rows as well, as they are stored, with the turn that makes them upright,
// in blue, green, red (Bgrx at 32 bits when the sides stay; at 8 bits and fewer the full colours
// the palette's indices are made from, in the decoder's FullColourOrder), from the same decoding,
// before any byte of them is written. Returns what the decoding saw of the file. Throws
// ConversionError when the JPEG library fails or the bitmap does not fit the format (then
// before Begin), std::bad_alloc (the JPEG library's running out of memory too), and whatever
// sink or rows throw.
JpegDecodingFacts WriteJpegAsBmp(FileBytes jpeg, int bitsPerPixel, ByteSink& sink,
                                 PictureRowSink* rows = nullptr);

} // namespace orvanel

// The one reach into libjpeg's modules: the method of its colour quantizer that turns each
// decoded row into palette indices, so that a decoding can see the full-colour rows it takes in.
#pragma once

#include <cstdio>

#include <jpeglib.h>

namespace orvanel {

// libjpeg's colour quantizer's row method: input rows in, palette-index rows out.
using QuantizeRows = void (*)(j_decompress_ptr info, JSAMPARRAY input, JSAMPARRAY output,
                              int count);

// Makes the decompression's quantizer call tapped for its rows, and returns its own method,
// which tapped must call in turn. Only for a decompression that has started (jpeg_start_decompress
// returned) with quantize_colors: the quantizer then keeps its method to the end of the picture.
[[nodiscard]] QuantizeRows ReplaceQuantizeRows(jpeg_decompress_struct& decompress,
                                               QuantizeRows tapped);

} // namespace orvanel

// The colour quantizer's row method replaced, through libjpeg's own declaration of its modules
// (jpegint.h of the same libjpeg-turbo source the library is built from).
#include "picture/quantizer_rows.h"

#include <stdexcept>

#include <jpegint.h>

static_assert(LIBJPEG_TURBO_VERSION_NUMBER == ORVANEL_JPEG_INTERNALS_VERSION,
              "jpegint.h comes from another libjpeg-turbo than the library");

namespace orvanel {

QuantizeRows ReplaceQuantizeRows(jpeg_decompress_struct& decompress, QuantizeRows tapped) {
    if (decompress.global_state != DSTATE_SCANNING || !decompress.quantize_colors ||
        !decompress.cquantize || !decompress.cquantize->color_quantize) {
        throw std::logic_error("no quantizer running");
    }
    const QuantizeRows own = decompress.cquantize->color_quantize;
    decompress.cquantize->color_quantize = tapped;
    return own;
}

} // namespace orvanel

// The lead bytes of Shift-JIS, for checks of the text walking that do not ask the system.
#pragma once

namespace orvanel {

// Lead bytes of Shift-JIS (code page 932): 0x81-0x9F and 0xE0-0xFC.
inline bool IsShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace orvanel

// Hints: a short part, a vertical bar, and a long part.
#include "forms/hint_text.h"

namespace orvanel {

std::string LongHintPart(const std::string& hint, LeadByteTest isLeadByte) {
    for (std::string::size_type i = 0; i < hint.size(); ++i) {
        if (hint[i] == '|') return hint.substr(i + 1);
        if (isLeadByte(static_cast<unsigned char>(hint[i])) && i + 1 < hint.size()) ++i;
    }
    return hint;
}

} // namespace orvanel

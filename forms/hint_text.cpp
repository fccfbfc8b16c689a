// Hints: a short part, a vertical bar, and a long part.
#include "forms/hint_text.h"

namespace orvanel {

std::string LongHintPart(const std::string& hint, LeadByteTest isLeadByte) {
    std::string::size_type bar = std::string::npos;
    ForEachCharacter(hint, isLeadByte, [&](std::string::size_type i) {
        if (bar == std::string::npos && hint[i] == '|') bar = i;
    });
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

} // namespace orvanel

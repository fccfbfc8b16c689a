// The file-type list of an open dialog in the system's form.
#include "ui/file_filter.h"

namespace orvanel {

std::string NulSeparatedFilter(const std::string& filter, LeadByteTest isLeadByte) {
    if (filter.empty()) return std::string();
    std::string list;
    list.reserve(filter.size() + 2);
    for (std::string::size_type i = 0; i < filter.size(); ++i) {
        const char c = filter[i];
        if (isLeadByte(static_cast<unsigned char>(c)) && i + 1 < filter.size()) {
            list += c;
            list += filter[++i];
        } else {
            list += c == '|' ? '\0' : c;
        }
    }
    list += '\0';
    list += '\0';
    return list;
}

} // namespace orvanel

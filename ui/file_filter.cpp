// The file-type list of an open dialog in the system's form.
#include "ui/file_filter.h"

namespace orvanel {

std::string NulSeparatedFilter(const std::string& filter, LeadByteTest isLeadByte) {
    if (filter.empty()) return std::string();
    std::string list;
    list.reserve(filter.size() + 2);
    ForEachCharacter(filter, isLeadByte, [&](std::string::size_type i) {
        if (CharacterSizeAt(filter, i, isLeadByte) == 2)
            list.append(filter, i, 2);
        else
            list += filter[i] == '|' ? '\0' : filter[i];
    });
    list += '\0';
    list += '\0';
    return list;
}

} // namespace orvanel

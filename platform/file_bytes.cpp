// Comparing the bytes of two files.
#include "platform/file_bytes.h"

#include <algorithm>

namespace orvanel {

bool operator==(const FileBytes& left, const FileBytes& right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace orvanel

// Copies of bytes into a file's block.
#include "platform/file_bytes.h"

#include <algorithm>

namespace orvanel {

FileBytes CopyOfBytes(const unsigned char* data, std::size_t size) {
    FileBytes bytes{std::make_unique<unsigned char[]>(size), size};
    std::copy(data, data + size, bytes.data.get());
    return bytes;
}

bool operator==(const FileBytes& left, const FileBytes& right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace orvanel

// Bytes made in memory handed on as a file's bytes, as the decoders take them.
#pragma once

#include "platform/file_bytes.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace orvanel {

// A copy of size bytes from data, in a block of exactly their size.
inline FileBytes CopyOfBytes(const unsigned char* data, std::size_t size) {
    FileBytes bytes{std::make_unique<unsigned char[]>(size), size};
    std::copy(data, data + size, bytes.data.get());
    return bytes;
}

} // namespace orvanel

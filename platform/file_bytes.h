// A whole file's bytes held in one block of exactly their size, without clearing it first.
#pragma once

#include <cstddef>
#include <memory>

namespace orvanel {

struct FileBytes {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
};

// A copy of size bytes from data, in a block of exactly their size.
FileBytes CopyOfBytes(const unsigned char* data, std::size_t size);

} // namespace orvanel

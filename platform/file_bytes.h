// A whole file's bytes held in one block of exactly their size, without clearing it first; a copy
// shares the block, which is freed with the last holder.
#pragma once

#include <cstddef>
#include <memory>

namespace orvanel {

struct FileBytes {
    std::shared_ptr<unsigned char[]> data;
    std::size_t size = 0;

    const unsigned char* begin() const { return data.get(); }
    const unsigned char* end() const { return data.get() + size; }
};

// Whether both hold the same bytes.
bool operator==(const FileBytes& left, const FileBytes& right);

} // namespace orvanel

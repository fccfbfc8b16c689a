// Where a file's bytes go while it is being made: a file on disk, or memory in tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvanel {

// Bytes may arrive out of order, so writes name their offset.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Called once, before any write, with the size the file will have.
    virtual void Begin(std::uint32_t fileSize) = 0;
    // Every byte of the file is written exactly once.
    virtual void WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) = 0;
};

} // namespace orvanel

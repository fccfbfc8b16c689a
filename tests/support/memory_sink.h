// A file's bytes made in memory, as the conversion writes them.
#pragma once

#include "platform/byte_sink.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanel::test {

// Holds the file the conversion writes.
class MemorySink : public ByteSink {
public:
    void Begin(std::uint32_t fileSize) override { bytes.assign(fileSize, 0); }
    void WriteAt(std::uint32_t offset, const unsigned char* data, std::size_t size) override {
        std::copy(data, data + size, bytes.begin() + offset);
    }
    std::vector<unsigned char> bytes;
};

} // namespace orvanel::test

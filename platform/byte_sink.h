// Where a file's bytes go while it is being made: a file on disk, or memory in tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvanel {

// Bytes may arrive out of order, so writes name their offset. A maker that needs room to work in
// beyond the file (more than it may hold in memory) asks for it once after Begin, writes it and
// reads it back at offsets of its own, and gives it up before the file is complete. The room is
// held in memory unless a sink keeps it elsewhere, as a file on disk does past its end.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Called once, before any write, with the size the file will have.
    virtual void Begin(std::uint32_t fileSize) = 0;
    // Every byte of the file is written exactly once.
    virtual void WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) = 0;

    // Called at most once, after Begin, with the room the maker needs.
    virtual void TakeRoom(std::uint64_t bytes) {
        if (bytes > room_.max_size()) throw std::length_error("room too large");
        room_.assign(static_cast<std::size_t>(bytes), 0);
    }
    virtual void WriteRoom(std::uint64_t offset, const unsigned char* bytes, std::size_t size) {
        std::copy(bytes, bytes + size, room_.begin() + RoomOffset(offset, size));
    }
    virtual void ReadRoom(std::uint64_t offset, unsigned char* bytes, std::size_t size) {
        const auto from = room_.begin() + RoomOffset(offset, size);
        std::copy(from, from + static_cast<std::ptrdiff_t>(size), bytes);
    }
    virtual void GiveUpRoom() { room_ = {}; }

private:
    std::ptrdiff_t RoomOffset(std::uint64_t offset, std::size_t size) const {
        if (offset > room_.size() || size > room_.size() - offset) {
            throw std::out_of_range("outside the room taken");
        }
        return static_cast<std::ptrdiff_t>(offset);
    }

    std::vector<unsigned char> room_;
};

} // namespace orvanel

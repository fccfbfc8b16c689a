// The free space a written picture must leave on its volume, so that no picture fills a disk.
#pragma once

#include <cstdint>

namespace orvanel {

// 256 MB: the most a picture must leave free, on a volume of more than 2.56 GB.
constexpr std::uint64_t kLargestDiskReserve = 256ull * 1024 * 1024;

// The free space a picture must leave on a volume of volumeBytes: 10% of it (rounded up), or
// kLargestDiskReserve, whichever is less.
std::uint64_t DiskReserveOf(std::uint64_t volumeBytes);
// Whether a file of fileBytes fits into freeBytes and still leaves the reserve of a volume of
// volumeBytes free.
[[nodiscard]] bool LeavesDiskReserve(std::uint64_t freeBytes, std::uint64_t volumeBytes,
                                     std::uint64_t fileBytes);

} // namespace orvanel

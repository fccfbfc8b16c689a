// The free space a written picture must leave, in 64-bit integers that cannot overflow.
#include "platform/disk_reserve.h"

#include <algorithm>

namespace orvanel {

std::uint64_t DiskReserveOf(std::uint64_t volumeBytes) {
    // Left free means at least 10%: a tenth rounded up, since what is free counts in whole bytes.
    const std::uint64_t tenth = volumeBytes / 10 + (volumeBytes % 10 != 0 ? 1 : 0);
    return std::min(tenth, kLargestDiskReserve);
}

bool LeavesDiskReserve(std::uint64_t freeBytes, std::uint64_t volumeBytes,
                       std::uint64_t fileBytes) {
    return fileBytes <= freeBytes && freeBytes - fileBytes >= DiskReserveOf(volumeBytes);
}

} // namespace orvanel

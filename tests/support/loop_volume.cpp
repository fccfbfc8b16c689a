// A loop-mounted ext4 volume, made and mounted by host commands.
#include "support/loop_volume.h"

#include "support/host_commands.h"

#include <windows.h>

namespace orvanel::test {

namespace {

std::string Quoted(const std::string& hostPath) {
    return "'" + hostPath + "'";
}

} // namespace

LoopVolume::LoopVolume(const std::string& folder, int megabytes) : folder_(folder) {
    static LONG counter = 0;
    ::CreateDirectoryA(folder_.c_str(), nullptr);
    hostFolder_ = HostPath(folder_);
    image_ = "/tmp/orvanel-volume-" + std::to_string(::GetCurrentProcessId()) + "-" +
             std::to_string(::InterlockedIncrement(&counter)) + ".img";
    // No blocks kept for root: a program sees all that is free. lost+found goes, so that the
    // volume holds nothing.
    mounted_ = RunHostCommand("truncate -s " + std::to_string(megabytes) + "M " + Quoted(image_) +
                              " && mkfs.ext4 -q -m 0 " + Quoted(image_) + " && mount -o loop " +
                              Quoted(image_) + " " + Quoted(hostFolder_) + " && rmdir " +
                              Quoted(hostFolder_ + "/lost+found"));
    if (!mounted_) RunHostCommand("umount " + Quoted(hostFolder_) + "; rm -f " + Quoted(image_));
}

LoopVolume::~LoopVolume() {
    try {
        RunHostCommand("umount " + Quoted(hostFolder_) + " || umount -l " + Quoted(hostFolder_) +
                       "; rm -f " + Quoted(image_));
    } catch (...) {
        // A volume left mounted is found by the next run's mount of the same image name.
    }
}

unsigned long long LoopVolume::FreeBytes() const {
    ULARGE_INTEGER free{};
    ::GetDiskFreeSpaceExA((folder_ + "\\").c_str(), &free, nullptr, nullptr);
    return free.QuadPart;
}

unsigned long long LoopVolume::TotalBytes() const {
    ULARGE_INTEGER total{};
    ::GetDiskFreeSpaceExA((folder_ + "\\").c_str(), nullptr, &total, nullptr);
    return total.QuadPart;
}

bool LoopVolume::FillLeaving(unsigned long long freeBytes, const std::string& name) const {
    const unsigned long long free = FreeBytes();
    if (free <= freeBytes) return false;
    return RunHostCommand("fallocate -l " + std::to_string(free - freeBytes) + " " +
                          Quoted(hostFolder_ + "/" + name));
}

} // namespace orvanel::test

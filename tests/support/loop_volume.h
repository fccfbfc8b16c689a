// A small volume of its own for tests that fill a disk: an ext4 file system in a sparse image,
// mounted through a loop device at a folder that Windows programs under Wine see.
#pragma once

#include <string>

namespace orvanel::test {

class LoopVolume {
public:
    // Makes folder (a Windows path; its parent must exist) the mount point of a fresh volume of
    // megabytes with nothing on it. Available() is false where the machine cannot mount one
    // (mounting needs root and a loop device).
    LoopVolume(const std::string& folder, int megabytes);
    // Unmounts the volume and deletes its image; the folder stays, empty.
    ~LoopVolume();
    LoopVolume(const LoopVolume&) = delete;
    LoopVolume& operator=(const LoopVolume&) = delete;

    bool Available() const { return mounted_; }
    const std::string& Folder() const { return folder_; }
    std::string File(const std::string& name) const { return folder_ + "\\" + name; }
    // What the volume has free and holds in all, as GetDiskFreeSpaceEx tells a program.
    unsigned long long FreeBytes() const;
    unsigned long long TotalBytes() const;
    // Takes what is free with a file of name on the volume (its space allocated, nothing
    // written), so that about freeBytes stay free. False when it cannot.
    bool FillLeaving(unsigned long long freeBytes, const std::string& name) const;

private:
    std::string folder_;
    std::string hostFolder_;
    std::string image_;
    bool mounted_ = false;
};

} // namespace orvanel::test

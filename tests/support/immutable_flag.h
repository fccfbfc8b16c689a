// Files and folders that even root cannot write under Wine: the host's immutable flag.
#pragma once

#include "support/host_commands.h"

#include <string>

namespace orvanel::test {

// Sets the immutable flag (chattr +i) on a file or folder for the object's lifetime and clears
// it again at the end; root ignores permission bits, so this is what makes a write fail.
// Both ends wait until chattr has ended.
class ImmutableFlag {
public:
    explicit ImmutableFlag(const std::string& path);
    ~ImmutableFlag();
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;

private:
    std::string path_;
    std::string hostPath_;
};

} // namespace orvanel::test

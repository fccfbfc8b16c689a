// Commands run on the host (Unix) from a test under Wine: host paths, shell commands waited for,
// and links, which Wine follows everywhere and shows as no reparse point.
#pragma once

#include <string>

namespace orvanel::test {

// The host (Unix) path of a Windows path under Wine.
std::string HostPath(const std::string& windowsPath);
// Runs command with /bin/sh on the host and waits until it has ended; whether it exited with 0.
// Throws when it cannot be started or does not end in time. Paths in command go in single
// quotes; command holds no double quote.
bool RunHostCommand(const std::string& command);

enum class LinkKind { Symbolic, Hard };

// A link made on the host at link (a Windows path) to target for the object's lifetime; the link
// itself is removed at the end, never its target. A symbolic link stands in for a Windows
// symbolic link or junction. Throws when it cannot be made.
class HostLink {
public:
    HostLink(const std::string& link, const std::string& target,
             LinkKind kind = LinkKind::Symbolic);
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

private:
    std::string hostLink_;
};

} // namespace orvanel::test

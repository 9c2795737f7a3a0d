#pragma once

#include <expected>
#include <string>

namespace vantry::daemon {

// The listening socket systemd passed (socket activation: LISTEN_PID names
// this process and LISTEN_FDS counts the sockets from descriptor 3). It must
// be a listening Unix stream socket. The two variables are removed so that no
// child sees them.
std::expected<int, std::string> socketFromSystemd();

// Test mode: a listening socket of our own at `path` (mode 0600).
std::expected<int, std::string> listenAt(const std::string& path);

}  // namespace vantry::daemon

#pragma once

#include "daemon/PeerProcess.h"

#include <expected>
#include <string>
#include <vector>

namespace vantry::daemon {

// The second fence after polkit, never the gate: a connection is kept only
// when its process runs exactly one of the allowed executables:
// /proc/<pid>/exe must be that file (same path and same inode, not deleted),
// owned by root (or by the daemon's own user) and writable by neither group
// nor others; the process must share the daemon's user namespace, no thread
// of it may be traced, and it must still be the process that connected. The
// reason otherwise, for the log.
std::expected<void, std::string> screenExecutable(const PeerProcess& peer,
                                                  const std::vector<std::string>& allowedExecutables);

// The allowed executables as /proc/<pid>/exe names them (links resolved);
// paths that do not exist are kept as given and never match.
std::vector<std::string> canonicalExecutables(const std::vector<std::string>& paths);

}  // namespace vantry::daemon

#pragma once

#include <sys/types.h>

#include <expected>
#include <string>
#include <vector>

namespace vantry::daemon {

// The process on the other end of an accepted connection, as the kernel
// recorded it when it connected.
struct Caller {
    pid_t pid = 0;
    uid_t uid = 0;  // effective uid: the one uid every screening binds to
};

// Admits a caller only when it runs exactly one of the allowed executables:
// SO_PEERCRED gives its pid and uid; /proc/<pid>/exe must be that file (same
// path and same inode, not deleted), owned by root (or by the daemon's own
// user) and writable by neither group nor others; the process must share the
// daemon's user namespace and no thread of it may be traced; and its start
// time, read before and after, must not change (a reused pid). The reason
// otherwise, for the log.
std::expected<Caller, std::string> screenCaller(int connection, const std::vector<std::string>& allowedExecutables);

// The allowed executables as /proc/<pid>/exe names them (links resolved);
// paths that do not exist are kept as given and never match.
std::vector<std::string> canonicalExecutables(const std::vector<std::string>& paths);

}  // namespace vantry::daemon

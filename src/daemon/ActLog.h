#pragma once

#include "privileged/DaemonOperation.h"

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace vantry::daemon {

// Who asked for an act: the connection's uid and pid (SO_PEERCRED).
struct Actor {
    uid_t uid = 0;
    pid_t pid = 0;
    DaemonOperation verb = DaemonOperation::ping;
};

// One line per privileged act: "act verb=<selector> uid=<uid> pid=<pid>
// path=<what it acted on> <outcome>". A system path is written as it is; a
// path in someone's home may stay private.
void logAct(const Actor& actor, std::string_view path, std::string_view outcome, bool privatePath = false);

// One line for everything a request refused or could not do:
// "refused verb=<selector> uid=<uid> pid=<pid> <count> of <total> paths:
// <reason> <count>, ...". Nothing when nothing was refused.
void logRefusedBatch(const Actor& actor, std::size_t total, const std::map<std::string, std::size_t>& reasons);

}  // namespace vantry::daemon

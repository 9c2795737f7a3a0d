#pragma once

#include "daemon/DaemonConfig.h"
#include "daemon/SMCFanCore.h"

#include <sys/types.h>

#include <string>

namespace vantry::daemon {

// Switches a launch daemon or agent of other software on or off with two
// launchctl runs in its domain, after the item passed the launchd rules.
FanAnswer setLaunchdItem(const DaemonTools& tools, const std::string& label, const std::string& plistPath,
                         bool enable, uid_t peerUid);

}  // namespace vantry::daemon

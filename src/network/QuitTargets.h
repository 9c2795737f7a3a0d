#pragma once

#include "platform/ProcessControl.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantry {

// Whether the traffic views offer to quit an app: never "Everything else",
// whose processes are whatever could not be named.
bool offersQuit(std::string_view appID);

// The processes a confirmed quit of these pids ends: each pid the latest
// process scan holds, with the start time the scan read (so a pid reused
// since is never signalled); pid 1 and below and this app's own are left
// out, and so is whatever the rule of whose process (offeredPids) does not
// offer `userID`.
std::vector<ProcessToken> quitTargets(const std::vector<std::int32_t>& pids, const ProcessSnapshot* snapshot,
                                      std::int32_t ownPid, std::uint32_t userID);

}  // namespace vantry

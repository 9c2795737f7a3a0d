#pragma once

#include "platform/ProcessControl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// One running app found to use something: its bundle (on Linux also the
// desktop entry file that stands for it), its name, its heaviest process and
// all its processes in the order they were met. Every pid comes with the
// start time the scan read for it, so an action taken later reaches the same
// process or none: a start time of 0 was not recorded, and no action takes it.
// Identified by its bundle path.
struct AppUsage {
    std::string bundlePath;
    std::string name;
    std::int32_t pid = 0;
    std::vector<std::int32_t> pids;
    std::uint64_t startTime = 0;             // of pid
    std::vector<std::uint64_t> startTimes;   // of pids, in their order

    ProcessToken token() const { return {pid, startTime}; }
    // Every process as (pid, start time); a pid without a recorded time gets 0.
    std::vector<ProcessToken> tokens() const;

    friend bool operator==(const AppUsage&, const AppUsage&) = default;
};

}  // namespace vantry

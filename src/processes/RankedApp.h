#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// One app in a ranking list: its processes' figures added up.
struct RankedApp {
    std::string bundlePath;
    std::string name;
    std::int32_t pid = 0;             // the member with the largest measure
    std::vector<std::int32_t> pids;   // every counted member, in snapshot order
    double value = 0;                 // the summed measure the list is ordered by
    double footprintGB = 0;
    double residentGB = 0;
    double cpuPct = 0;
    bool cpuSampled = true;           // every counted member had a CPU sample
    std::int64_t idleSeconds = 0;     // the smallest of the members

    friend bool operator==(const RankedApp&, const RankedApp&) = default;
};

}  // namespace vantry

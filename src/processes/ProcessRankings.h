#pragma once

#include "processes/RankedApp.h"
#include "processes/TrackedProcess.h"

#include <vector>

namespace vantry {

// The leaderboards of one scan, each largest value first.
struct ProcessRankings {
    std::vector<RankedApp> topAppsByCPU;           // at most 4
    std::vector<RankedApp> topAppsByMemory;        // at most 4
    std::vector<RankedApp> batteryDrainers;        // at most 4
    std::vector<RankedApp> topConsumers;           // at most 24
    std::vector<TrackedProcess> topProcessesByCPU; // at most 5
};

}  // namespace vantry

#pragma once

#include "processes/AppUsage.h"
#include "processes/ProcessRankings.h"
#include "processes/ProcessSnapshot.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The heaviest consumers of the latest scan as display items that know which
// of their processes may be paused and which are paused now.
namespace ConsumerRanking {

struct Item {
    AppUsage app;
    double value = 0;
    double footprintGB = 0;
    double residentGB = 0;
    double cpuPct = 0;
    bool cpuSampled = false;
    std::int64_t idleSeconds = 0;
    std::vector<std::int32_t> pausablePids;
    std::vector<std::int32_t> pausedPids;

    // "N processes", "Idle N h", "Idle N m" or nothing.
    std::optional<std::string> subtitle() const;

    friend bool operator==(const Item&, const Item&) = default;
};

// One item per entry of `topConsumers`, in its order. A process is pausable
// when its pid is at least 2, it runs as `ownUid`, it was not started by a
// daemon or a tool and it is not paused; paused when in `suspended`.
std::vector<Item> items(const ProcessRankings& rankings, const std::set<std::int32_t>& suspended,
                        const std::optional<ProcessSnapshot>& snapshot, uid_t ownUid);

}  // namespace ConsumerRanking

}  // namespace vantry

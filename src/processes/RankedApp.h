#pragma once

#include "model/Hashing.h"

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

// Hashes every field in order; std::hash<double> gives 0 for both zeros, so
// values that compare equal hash alike.
template <>
struct std::hash<vantry::RankedApp> {
    std::size_t operator()(const vantry::RankedApp& app) const noexcept {
        std::size_t seed = vantry::hashAll(app.bundlePath, app.name, app.pid, app.pids.size());
        for (auto pid : app.pids) vantry::hashCombine(seed, pid);
        vantry::hashCombine(seed, app.value);
        vantry::hashCombine(seed, app.footprintGB);
        vantry::hashCombine(seed, app.residentGB);
        vantry::hashCombine(seed, app.cpuPct);
        vantry::hashCombine(seed, app.cpuSampled);
        vantry::hashCombine(seed, app.idleSeconds);
        return seed;
    }
};

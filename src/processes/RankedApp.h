#pragma once

#include "model/Hashing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// One app in a ranking list: its processes grouped under the bundle they
// belong to. Equality and hashing over every field in order; a zero of either
// sign compares and hashes alike.
struct RankedApp {
    std::string bundlePath;
    std::string name;
    std::int32_t pid = 0;              // the app's main process
    std::vector<std::int32_t> pids;    // every process grouped into the app
    double value = 0;                  // the figure the list is ranked by
    double footprintGB = 0;
    double residentGB = 0;
    double cpuPct = 0;
    bool cpuSampled = false;           // cpuPct rests on a measured interval
    std::int64_t idleSeconds = 0;

    friend bool operator==(const RankedApp&, const RankedApp&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::RankedApp> {
    std::size_t operator()(const vantry::RankedApp& app) const noexcept {
        std::size_t seed = vantry::hashAll(app.bundlePath, app.name, app.pid, app.pids.size());
        for (auto pid : app.pids) vantry::hashCombine(seed, pid);
        // std::hash<double> gives 0 for both zeros.
        vantry::hashCombine(seed, app.value);
        vantry::hashCombine(seed, app.footprintGB);
        vantry::hashCombine(seed, app.residentGB);
        vantry::hashCombine(seed, app.cpuPct);
        vantry::hashCombine(seed, app.cpuSampled);
        vantry::hashCombine(seed, app.idleSeconds);
        return seed;
    }
};

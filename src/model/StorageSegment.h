#pragma once

#include <string>

namespace vantry {

enum class StorageKind { toolchains, nodeModules, simulators, docker, cachesBuild, other };

// One segment of the storage breakdown (identity: id).
struct StorageSegment {
    std::string id;
    std::string label;
    double sizeGB = 0;
    StorageKind kind = StorageKind::other;
};

}  // namespace vantry

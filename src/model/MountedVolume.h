#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// A process that holds a volume busy.
struct VolumeBlocker {
    std::int32_t id = 0;
    std::int32_t pid = 0;
    std::string command;
};

// A mounted volume as the devices page lists it.
struct MountedVolume {
    std::string id;
    std::string name;
    std::string path;
    bool ejectable = false;
    bool isInternal = false;
    std::int64_t totalBytes = 0;
    std::int64_t freeBytes = 0;
    std::vector<VolumeBlocker> blockers;
};

}  // namespace vantry

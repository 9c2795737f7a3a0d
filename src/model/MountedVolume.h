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
    // Read with the pid, so a quit reaches this process and no later one.
    std::uint64_t startTime = 0;
    // Whether the rule of whose process lets the user end it here (never the
    // session's own plumbing, a zombie or one the scan cannot prove).
    bool endable = false;

    friend bool operator==(const VolumeBlocker&, const VolumeBlocker&) = default;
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

    // A drive the menus offer to eject: ejectable, and not one of the machine's own.
    bool offeredForEjecting() const { return ejectable && !isInternal; }

    friend bool operator==(const MountedVolume&, const MountedVolume&) = default;
};

}  // namespace vantry

#pragma once

#include "base/HashCombine.h"

#include <cstdint>
#include <string>

namespace vantry {

// Where a running disk scan stands; after a scan, only its count of
// unreadable places is kept.
struct ScanProgress {
    int filesSeen = 0;
    std::int64_t bytesSeen = 0;
    std::string currentPath;  // the place being walked; "" when none
    int unreadableLocations = 0;

    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::ScanProgress> {
    std::size_t operator()(const vantry::ScanProgress& progress) const {
        std::size_t seed = 0;
        vantry::hashInto(seed, progress.filesSeen);
        vantry::hashInto(seed, progress.bytesSeen);
        vantry::hashInto(seed, progress.currentPath);
        vantry::hashInto(seed, progress.unreadableLocations);
        return seed;
    }
};

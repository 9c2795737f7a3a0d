#pragma once

#include "model/ScanCrumbs.h"
#include "removal/CleanTarget.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// One report of a running clean scan.
struct CleanScanProgress {
    CleanTarget currentTarget = CleanTarget::trash;
    std::optional<std::string> currentFolder;  // worded relative to the home folder
    std::optional<std::string> currentFile;
    std::optional<ScanCrumbs> currentCrumbs;
    std::optional<double> secondsRemaining;  // absent when nothing can be estimated
    int completedTargets = 0;                // finished detectors, locked targets included
    int openTargets = 0;                     // detectors running now
    int totalTargets = 0;                    // every detector of the scan, locked ones included
    std::int64_t foundBytes = 0;             // running detectors' bytes included
    int filesSeen = 0;
    double scanFraction = 0;  // 0 to 1

    // Shares of the whole; 0 while there is no target at all.
    double completedFraction() const { return totalTargets < 1 ? 0 : double(completedTargets) / totalTargets; }
    double openFraction() const { return totalTargets < 1 ? 0 : double(openTargets) / totalTargets; }

    friend bool operator==(const CleanScanProgress&, const CleanScanProgress&) = default;
};

}  // namespace vantry

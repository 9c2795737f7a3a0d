#pragma once

#include "clean/CleanPartialCoverage.h"
#include "removal/CleanTarget.h"

#include <vector>

namespace vantry {

// What the clean views may promise about a scan that could not read
// everything.
struct CleanCoverageOutlook {
    // Granting Full Disk Access would read more: a locked target needs it, or
    // some target was read only partly. Targets locked for want of the
    // helper do not count.
    static bool fullDiskAccessWouldComplete(const std::vector<CleanTarget>& locked,
                                            const std::vector<CleanPartialCoverage>& partial);

    // Access is held now and a fresh scan would read what the last one missed.
    static bool lookAgainCompletes(const std::vector<CleanTarget>& locked,
                                   const std::vector<CleanPartialCoverage>& partial, bool hasFullDiskAccess);
};

}  // namespace vantry

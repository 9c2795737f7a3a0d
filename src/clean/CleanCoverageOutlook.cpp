/*
 * Answers from the last scan's gaps whether Full Disk Access would fill any of them.
 */
#include "clean/CleanCoverageOutlook.h"

#include <algorithm>

namespace vantry {

bool CleanCoverageOutlook::fullDiskAccessWouldComplete(const std::vector<CleanTarget>& locked,
                                                       const std::vector<CleanPartialCoverage>& partial) {
    return std::ranges::any_of(locked, needsFullDiskAccess) || !partial.empty();
}

bool CleanCoverageOutlook::lookAgainCompletes(const std::vector<CleanTarget>& locked,
                                              const std::vector<CleanPartialCoverage>& partial,
                                              bool hasFullDiskAccess) {
    // Holding access is not enough: with nothing partial and no locked target that needs it, the
    // answer is false.
    return hasFullDiskAccess && fullDiskAccessWouldComplete(locked, partial);
}

}  // namespace vantry

#include "clean/CleanTargetSelectionSummary.h"

namespace vantry {

CleanTargetSelectionSummary CleanTargetSelectionSummary::of(const std::vector<CleanFinding>& findings,
                                                            const CleanSelection& selection) {
    CleanTargetSelectionSummary summary;
    for (const auto& finding : findings) {
        summary.totalBytes += finding.bytes;
        if (!CleanSelection::isSelectable(finding)) continue;
        ++summary.selectableCount;
        if (selection.isTicked(finding)) {
            ++summary.selectedCount;
            summary.selectedBytes += finding.bytes;
        }
    }
    return summary;
}

}  // namespace vantry

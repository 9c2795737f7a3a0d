#include "clean/CleanPlan.h"

namespace vantry {

CleanPlan CleanPlan::of(const std::vector<CleanFinding>& findings) {
    CleanPlan plan;
    for (const auto& finding : findings) plan.add(finding);
    return plan;
}

void CleanPlan::add(const CleanFinding& finding, int delta) {
    const std::int64_t bytes = delta * finding.bytes;
    if (laneOf(finding) == CleanDisposal::trash) {
        trashBytes += bytes;
    } else {
        permanentBytes += bytes;
    }
    itemCount += delta;
}

}  // namespace vantry

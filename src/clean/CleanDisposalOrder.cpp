#include "clean/CleanDisposalOrder.h"

namespace vantry {

DisposalFunnel::Provenance CleanDisposalOrder::findingProvenance(CleanTarget target) {
    return isUserFiles(target) ? DisposalFunnel::Provenance::yourFilesFinding
                               : DisposalFunnel::Provenance::vantryFinding;
}

CleanDisposalOrder CleanDisposalOrder::forFinding(const CleanFinding& finding) {
    CleanDisposalOrder order;
    order.findingID = finding.id();
    order.target = finding.target;
    order.displayName = finding.displayName;
    order.request.path = finding.path;
    order.request.lane = laneOf(finding);
    order.request.expectedIdentity = finding.identity;
    order.request.estimatedBytes = finding.bytes;
    order.request.provenance = findingProvenance(finding.target);
    return order;
}

}  // namespace vantry

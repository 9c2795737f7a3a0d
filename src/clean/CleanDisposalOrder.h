#pragma once

#include "clean/CleanFinding.h"
#include "removal/CleanTarget.h"
#include "removal/DisposalFunnel.h"

#include <string>

namespace vantry {

// One approved finding made ready for removal through the funnel.
struct CleanDisposalOrder {
    std::string findingID;  // the finding's id: target raw value, ":", path
    CleanTarget target = CleanTarget::appCaches;
    std::string displayName;
    DisposalFunnel::Request request;

    // The finding's path in its lane (laneOf), proven against the identity
    // the scan read, with the scan's size as the estimate.
    static CleanDisposalOrder forFinding(const CleanFinding& finding);
    // Who chose a finding of the target: the "Your files" band's findings
    // are the user's own files, approved one by one.
    static DisposalFunnel::Provenance findingProvenance(CleanTarget target);

    friend bool operator==(const CleanDisposalOrder&, const CleanDisposalOrder&) = default;
};

}  // namespace vantry

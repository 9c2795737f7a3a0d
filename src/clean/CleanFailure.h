#pragma once

#include "clean/CleanFailureReason.h"
#include "removal/CleanTarget.h"

#include <string>

namespace vantry {

// One approved item that stayed, identified by its finding's id.
struct CleanFailure {
    std::string findingID;
    CleanTarget target = CleanTarget::appCaches;
    std::string displayName;
    CleanFailureReason reason = CleanFailureReason::inUse;

    friend bool operator==(const CleanFailure&, const CleanFailure&) = default;
};

}  // namespace vantry

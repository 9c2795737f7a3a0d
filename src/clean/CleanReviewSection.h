#pragma once

#include "clean/CleanEvidence.h"
#include "clean/CleanFinding.h"
#include "files/CleanFileKind.h"
#include "removal/CleanTarget.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One titled list of review rows: a target's findings, or one file kind of
// the big untouched files.
struct CleanReviewSection {
    std::string id;  // the target's raw value; "largeOldFiles.<kind>" for a kind
    CleanTarget target = CleanTarget::appCaches;
    std::optional<CleanFileKind> kind;
    std::string title;
    std::string whatItIs;
    std::vector<CleanFinding> findings;  // scan order until a view filters and orders them
    int itemCount = 0;                   // the findings it was built with; filtering keeps it
    std::optional<CleanEvidence> sharedEvidence;

    friend bool operator==(const CleanReviewSection&, const CleanReviewSection&) = default;
};

}  // namespace vantry

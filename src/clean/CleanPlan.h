#pragma once

#include "clean/CleanFinding.h"

#include <cstdint>
#include <vector>

namespace vantry {

// What cleaning a list of findings does: bytes deleted for good, bytes moved
// to the Trash, and how many items.
struct CleanPlan {
    std::int64_t permanentBytes = 0;
    std::int64_t trashBytes = 0;
    int itemCount = 0;

    static CleanPlan of(const std::vector<CleanFinding>& findings);
    // Adds (delta 1) or takes away (delta -1) one finding.
    void add(const CleanFinding& finding, int delta = 1);

    friend bool operator==(const CleanPlan&, const CleanPlan&) = default;
};

}  // namespace vantry

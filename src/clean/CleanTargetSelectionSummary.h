#pragma once

#include "clean/CleanFinding.h"
#include "clean/CleanSelection.h"

#include <cstdint>
#include <vector>

namespace vantry {

// The tick state of one group of findings, normally one review section.
struct CleanTargetSelectionSummary {
    int selectableCount = 0;
    int selectedCount = 0;
    std::int64_t selectedBytes = 0;
    std::int64_t totalBytes = 0;  // report-only findings included

    static CleanTargetSelectionSummary of(const std::vector<CleanFinding>& findings, const CleanSelection& selection);

    bool allSelected() const { return selectableCount > 0 && selectedCount == selectableCount; }
    bool partlySelected() const { return selectedCount > 0 && selectedCount < selectableCount; }

    friend bool operator==(const CleanTargetSelectionSummary&, const CleanTargetSelectionSummary&) = default;
};

}  // namespace vantry

#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"
#include "clean/CleanFinding.h"

#include <string>
#include <vector>

namespace vantry {

// Which review rows a lane shows: everything, what is deleted for good, or
// what moves to the Trash. Report-only rows show only under all.
enum class CleanLaneScope { all, permanent, trash };

template <>
struct RawNames<CleanLaneScope> {
    static constexpr std::array names{"all", "permanent", "trash"};
};

std::string title(CleanLaneScope scope);
std::string symbolName(CleanLaneScope scope);
std::string caption(CleanLaneScope scope);
bool laneAdmits(CleanLaneScope scope, const CleanFinding& finding);
// The findings the lane keeps, in their order.
std::vector<CleanFinding> laneItems(CleanLaneScope scope, const std::vector<CleanFinding>& findings);
// The same, as a scope menu lists and counts its items (the date plays no part).
inline std::vector<CleanFinding> items(CleanLaneScope scope, const std::vector<CleanFinding>& findings, Date) {
    return laneItems(scope, findings);
}
inline bool admits(CleanLaneScope scope, const CleanFinding& finding, Date) { return laneAdmits(scope, finding); }

}  // namespace vantry

#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vantry {

// What one layout of the path bar shows: the steps by their position in the
// chain, which of them show their names, and how wide a narrowed name may be.
struct PathPlan {
    std::vector<int> indexes;   // ascending
    std::set<int> named;        // shown steps whose names are shown; the rest show their icon alone
    std::map<int, double> caps;  // named steps whose name is narrower than its width

    friend bool operator==(const PathPlan&, const PathPlan&) = default;
};

// Which steps and names of a path fit a width, as pure arithmetic over the
// names' widths (points). A step costs 16 for its icon, a name 5 more plus
// its width, and each boundary between shown steps 18; a layout that honours
// these numbers fits exactly what the plan says.
class FinderPathPlanner {
public:
    static constexpr double kIconWidth = 16;
    static constexpr double kNameGap = 5;
    static constexpr double kBoundary = 18;
    // A name is never narrowed below this (or its own width, if smaller).
    static constexpr double kNameFloor = 44;

    // The width of the shown steps of the plan; 0 for an empty plan.
    static double planWidth(const PathPlan& plan, const std::vector<double>& widths);

    // For n steps, the index lists that leave out steps after the first,
    // fewest left out first: [0] and the last k indexes, for k = n - 2 down to
    // max(keepLast, 1). None when n <= max(keepLast, 1) + 1.
    static std::vector<std::vector<int>> collapsePlans(int stepCount, int keepLast);

    // Narrows the names of the steps in `order`, earlier ones served first,
    // each leaving every later one at least min(its width, 44) and taking at
    // least min(budget, its width, 44) itself. The shown steps and names stay.
    static PathPlan fitNames(PathPlan plan, const std::vector<int>& order, const std::vector<double>& widths,
                             double available);

    // The layout for the available width: every step if it can be made to
    // fit by hiding leading names and narrowing the last `keepLast` names no
    // further than min(width, 44); else the same with fewer steps after the
    // first; the last candidate whatever its width. Empty with no steps.
    static PathPlan plan(const std::vector<double>& widths, int keepLast, double available);

    // The plan with the hidden name of the shown step `pointed` brought back
    // at the cost of the names after it; the plan unchanged when that would
    // squeeze the pointed name or a kept name below min(width, 44), or when
    // the step is not shown or already named.
    static PathPlan expand(int pointed, const PathPlan& plan, const std::vector<double>& widths, int keepLast,
                           double available);

    // The layout the walk draws: `plan` with keepLast 2, expanded for the
    // pointed step when that step is shown without its name.
    static PathPlan layout(const std::vector<double>& widths, double available, std::optional<int> pointed);
};

}  // namespace vantry

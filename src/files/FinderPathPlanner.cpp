/*
 * Fits a path into a width by trial: plan goes through lists of steps from the fullest to the
 * shortest, hides leading names in each, then has fitNames narrow the trailing ones. planWidth is
 * the one measure behind these choices, so a change to what a step costs belongs there and in the
 * budget of fitNames. layout is the whole course: plan first, then expand for a pointed step whose
 * name was hidden. No state is kept between calls; each works on its own copy of a PathPlan.
 */
#include "files/FinderPathPlanner.h"

#include <algorithm>

namespace vantry {

namespace {

// The last two names may be narrowed but are not hidden; plan hides only names before them.
constexpr int kWalkKeepLast = 2;

double widthOf(const std::vector<double>& widths, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < widths.size() ? widths[static_cast<std::size_t>(index)] : 0;
}

// Tells a missing step from a name of zero width, which widthOf reports alike as 0.
bool isStep(const std::vector<double>& widths, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < widths.size();
}

// Clamped at both ends: a negative keepLast gives an empty tail, one beyond the list gives the
// whole list.
std::vector<int> tailOf(const std::vector<int>& indexes, int keepLast) {
    const std::size_t count = std::min(indexes.size(), static_cast<std::size_t>(std::max(keepLast, 0)));
    return {indexes.end() - static_cast<std::ptrdiff_t>(count), indexes.end()};
}

// A kept name may be narrowed down to min(width, 44), no further.
bool squeezedBelowFloor(const PathPlan& plan, int step, const std::vector<double>& widths) {
    auto cap = plan.caps.find(step);
    return cap != plan.caps.end() && cap->second < std::min(widthOf(widths, step), FinderPathPlanner::kNameFloor);
}

// Hides names of `steps` from the left until the plan fits.
void hideNamesUntilFits(PathPlan& plan, const std::vector<int>& steps, const std::vector<double>& widths,
                        double available) {
    for (int step : steps) {
        if (FinderPathPlanner::planWidth(plan, widths) <= available) return;
        plan.named.erase(step);
    }
}

}  // namespace

// Two named steps of widths 100 and 60 take 18 + (16 + 5 + 100) + (16 + 5 + 60) = 220; a cap of 44
// on the second brings that to 204.
double FinderPathPlanner::planWidth(const PathPlan& plan, const std::vector<double>& widths) {
    if (plan.indexes.empty()) return 0;
    // The early return for an empty plan also keeps this unsigned subtraction from wrapping.
    double total = static_cast<double>(plan.indexes.size() - 1) * kBoundary;
    for (int index : plan.indexes) {
        total += kIconWidth;
        if (!plan.named.contains(index)) continue;
        double name = widthOf(widths, index);
        if (auto cap = plan.caps.find(index); cap != plan.caps.end()) name = std::min(cap->second, name);
        total += kNameGap + name;
    }
    return total;
}

// Five steps with keepLast 2 give [0, 2, 3, 4] and then [0, 3, 4].
std::vector<std::vector<int>> FinderPathPlanner::collapsePlans(int stepCount, int keepLast) {
    const int kept = std::max(keepLast, 1);
    std::vector<std::vector<int>> lists;
    if (stepCount <= kept + 1) return lists;
    for (int shown = stepCount - 2; shown >= kept; --shown) {
        std::vector<int> list{0};
        for (int index = stepCount - shown; index < stepCount; ++index) list.push_back(index);
        lists.push_back(std::move(list));
    }
    return lists;
}

// Shares one budget of name width among `order`. The steps in it must already be named in the
// plan, since a gap is counted for each. Names of 100 and 80 with a budget of 120: the first
// leaves 44 for the second and is capped at 76, the second at 44.
PathPlan FinderPathPlanner::fitNames(PathPlan plan, const std::vector<int>& order, const std::vector<double>& widths,
                                     double available) {
    if (order.empty()) return plan;
    // Caps from an earlier fit would make the names look narrower than they are, so the test below
    // measures full names.
    for (int step : order) plan.caps.erase(step);
    if (planWidth(plan, widths) <= available) return plan;

    PathPlan bare = plan;
    for (int step : order) bare.named.erase(step);
    const double base = planWidth(bare, widths) + kNameGap * static_cast<double>(order.size());
    double budget = std::max(0.0, available - base);

    for (std::size_t position = 0; position < order.size(); ++position) {
        const int step = order[position];
        if (!isStep(widths, step)) continue;
        const double width = widthOf(widths, step);
        double reserve = 0;
        for (std::size_t later = position + 1; later < order.size(); ++later) {
            if (isStep(widths, order[later])) reserve += std::min(widthOf(widths, order[later]), kNameFloor);
        }
        double give = std::min(std::max(budget - reserve, 0.0), width);
        // Raises a share that the reserve pushed under the floor, at the cost of later names. With
        // a budget of 60 for names of 100 and 80, the first gets 44 rather than 16, and the second
        // is left with 16, which squeezedBelowFloor then reports.
        give = std::min(std::max(give, std::min({budget, width, kNameFloor})), width);
        budget = std::max(0.0, budget - give);
        if (give < width) {
            plan.caps[step] = give;
        } else {
            plan.caps.erase(step);
        }
    }
    return plan;
}

PathPlan FinderPathPlanner::plan(const std::vector<double>& widths, int keepLast, double available) {
    const int count = static_cast<int>(widths.size());
    if (count == 0) return {};

    std::vector<std::vector<int>> candidates;
    std::vector<int> all(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) all[static_cast<std::size_t>(index)] = index;
    candidates.push_back(std::move(all));
    for (auto& list : collapsePlans(count, keepLast)) candidates.push_back(std::move(list));

    PathPlan chosen;
    for (std::size_t number = 0; number < candidates.size(); ++number) {
        PathPlan candidate;
        candidate.indexes = candidates[number];
        candidate.named.insert(candidate.indexes.begin(), candidate.indexes.end());
        const std::vector<int> tail = tailOf(candidate.indexes, keepLast);
        const std::vector<int> head(candidate.indexes.begin(),
                                    candidate.indexes.end() - static_cast<std::ptrdiff_t>(tail.size()));
        // Names go before any narrowing starts. Four names of 50 need 338; at 250 with keepLast 2
        // the first two are hidden, which leaves 228, and the tail keeps its full width.
        hideNamesUntilFits(candidate, head, widths, available);
        candidate = fitNames(std::move(candidate), tail, widths, available);
        chosen = std::move(candidate);
        // The first candidate with no squeezed tail name wins. An empty tail passes at once, so
        // keepLast 0 never gets past the full list. `chosen` is set before this test, so the last
        // candidate stands when all fail.
        const bool keepsTail =
            std::none_of(tail.begin(), tail.end(), [&](int step) { return squeezedBelowFloor(chosen, step, widths); });
        if (keepsTail) break;
    }
    return chosen;
}

// All or nothing: works on a copy and returns the original plan if any name it must keep ends up
// too narrow.
PathPlan FinderPathPlanner::expand(int pointed, const PathPlan& plan, const std::vector<double>& widths, int keepLast,
                                   double available) {
    auto shownAt = std::find(plan.indexes.begin(), plan.indexes.end(), pointed);
    if (shownAt == plan.indexes.end() || plan.named.contains(pointed)) return plan;
    const std::vector<int> tail = tailOf(plan.indexes, keepLast);
    if (std::find(tail.begin(), tail.end(), pointed) != tail.end()) return plan;

    PathPlan expanded = plan;
    expanded.named.insert(pointed);
    // Tail names are measured at full width again, so the names after the pointed step are hidden
    // before the tail is narrowed.
    for (int step : tail) expanded.caps.erase(step);
    expanded.caps.erase(pointed);

    // The pointed step is not in the tail, and the tail ends the list, so this range can be empty
    // but never reversed.
    const std::vector<int> after(shownAt + 1, plan.indexes.end() - static_cast<std::ptrdiff_t>(tail.size()));
    hideNamesUntilFits(expanded, after, widths, available);

    // fitNames serves earlier entries first, so the last step of the path, placed at the end,
    // gives up width before the pointed name does.
    std::vector<int> order;
    if (!tail.empty()) order.assign(tail.begin(), tail.end() - 1);
    order.push_back(pointed);
    if (!tail.empty()) order.push_back(tail.back());
    expanded = fitNames(std::move(expanded), order, widths, available);

    if (squeezedBelowFloor(expanded, pointed, widths)) return plan;
    for (int step : tail) {
        if (squeezedBelowFloor(expanded, step, widths)) return plan;
    }
    return expanded;
}

// A pointed step that plan left out altogether changes nothing; only one shown as a bare icon is
// expanded.
PathPlan FinderPathPlanner::layout(const std::vector<double>& widths, double available, std::optional<int> pointed) {
    PathPlan result = plan(widths, kWalkKeepLast, available);
    if (pointed && std::find(result.indexes.begin(), result.indexes.end(), *pointed) != result.indexes.end() &&
        !result.named.contains(*pointed)) {
        result = expand(*pointed, result, widths, kWalkKeepLast, available);
    }
    return result;
}

}  // namespace vantry

/*
 * Joins pids and startTimes by index, with a bounds check because startTimes may be shorter than
 * pids.
 */
#include "processes/AppUsage.h"

namespace vantry {

std::vector<ProcessToken> AppUsage::tokens() const {
    std::vector<ProcessToken> result;
    result.reserve(pids.size());
    for (std::size_t i = 0; i < pids.size(); ++i) result.push_back({pids[i], i < startTimes.size() ? startTimes[i] : 0});
    return result;
}

}  // namespace vantry

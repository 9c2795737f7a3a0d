#include "model/AIResidueReport.h"

#include <algorithm>
#include <map>

namespace vantry {

std::vector<AIResidueItem> AIResidueReport::reclaimableItems() const {
    std::vector<AIResidueItem> result;
    std::copy_if(items.begin(), items.end(), std::back_inserter(result),
                 [](const AIResidueItem& item) { return item.action == AIResidueAction::reclaim; });
    return result;
}

std::int64_t AIResidueReport::reclaimableBytes() const {
    std::int64_t total = 0;
    for (const auto& item : items) {
        if (item.action == AIResidueAction::reclaim) total += item.sizeBytes;
    }
    return total;
}

std::vector<AIResidueKind> AIResidueReport::kindGroupOrder() const {
    std::map<AIResidueKind, std::int64_t> totals;
    for (const auto& item : items) totals[item.kind] += item.sizeBytes;
    std::vector<std::pair<AIResidueKind, std::int64_t>> groups(totals.begin(), totals.end());
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<AIResidueKind> order;
    for (const auto& group : groups) order.push_back(group.first);
    return order;
}

}  // namespace vantry

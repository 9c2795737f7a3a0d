#include "model/MemoryPlan.h"

namespace vantry {

std::vector<MemoryPlanItem> MemoryPlan::selectedItems() const {
    std::vector<MemoryPlanItem> result;
    for (const auto& item : items) {
        if (selected.contains(item.id)) result.push_back(item);
    }
    return result;
}

}  // namespace vantry

#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// One proposed step of a memory rescue (identity: id within the plan).
struct MemoryPlanItem {
    int id = 0;
    std::string title;
    double gb = 0;
    std::string reason;
    bool isApp = false;
    long idleSeconds = 0;
    std::string restartHint;
    std::optional<std::string> managedBy;
};

// A rescue the user confirms item by item.
struct MemoryPlan {
    std::vector<MemoryPlanItem> items;
    double totalGB = 0;
    std::string note;
    std::set<int> selected;  // ids of the ticked items

    // The ticked items, in item order.
    std::vector<MemoryPlanItem> selectedItems() const;
};

}  // namespace vantry

#pragma once

// FileInventory's `topLevelItems` and `cacheGroups`: every entry directly
// inside a root measured as a whole.
#include "files/InventoryResult.h"
#include "model/DiskCategoryID.h"

#include <string>

namespace vantry {

enum class EntryRule { topLevel, cacheGroup };

InventoryResult topLevelWalk(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                             const InventoryProgress& progress, EntryRule rule);

}  // namespace vantry

#pragma once

// FileInventory's `topLevelItems` and `cacheGroups`: every entry directly
// inside a root measured as a whole.
#include "files/InventoryResult.h"
#include "model/DiskCategoryID.h"

#include <string>
#include <vector>

namespace vantry {

enum class EntryRule { topLevel, cacheGroup };

InventoryResult topLevelWalk(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                             const InventoryProgress& progress, EntryRule rule);

// As `topLevelWalk` with EntryRule::topLevel, but around the folders in
// `around` (walked by rows of their own): an entry that is one of them is
// left out, and an entry that holds one of them (by its path's text) is taken
// apart the same way, entry by entry, its items after the root's own.
InventoryResult topLevelWalkAround(const std::string& root, DiskCategoryID category,
                                   const std::vector<std::string>& around, const StopPredicate& stop,
                                   const InventoryProgress& progress);

}  // namespace vantry

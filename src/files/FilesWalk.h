#pragma once

// The `files` walk behind FileInventory::files: a pool of workers lists the
// folders while the caller commits their entries in depth-first order.
#include "files/InventoryResult.h"
#include "model/DiskCategoryID.h"

#include <cstddef>
#include <string>

namespace vantry {

InventoryResult walkFiles(const std::string& root, const StopPredicate& stop, DiskCategoryID category,
                          int reportEvery, const InventoryProgress& progress);

// How many listed entries the walk may hold ahead of what it has committed
// (0 restores the usual 131,072).
void setFilesWalkLookahead(std::size_t entries);

}  // namespace vantry

#pragma once

#include "base/LRUCache.h"
#include "model/FootprintIdentity.h"

#include <string>

namespace vantry {

// The process-wide memo of each installed app's footprint identity, keyed by
// bundle path (512 entries, made on first use).
LRUCache<std::string, FootprintIdentity>& footprintIdentityCache();

}  // namespace vantry

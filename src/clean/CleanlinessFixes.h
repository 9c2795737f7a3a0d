#pragma once

#include "model/CleanlinessFix.h"

#include <vector>

namespace vantry {

// The few clean-up steps the disk page suggests, at most three, biggest
// first: leftovers, stale node_modules and regenerable caches from 0.1 GB
// (inclusive), and forgotten config files last while there is room.
std::vector<CleanlinessFix> topCleanlinessFixes(int forgottenConfigCount, double leftoversGB,
                                                double staleNodeModulesGB, double regenerableGB);

}  // namespace vantry

#pragma once

#include "disk/CategoryRoot.h"
#include "disk/ScanProgress.h"
#include "files/FileInventory.h"
#include "files/WalkStop.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantry {

class ScanReporter;

// The walking stage of a disk scan: every root that is not privileged, one
// after another on the scan's thread, each with the walker its granularity
// names, their running counts summed and throttled by one reporter.
class DiskScanInventory {
public:
    // Walks every root that is not privileged; the result is keyed by the
    // root's position in the list. `uptime` is the progress throttle's clock
    // (empty: the real one); once `stop` holds, every walker ends at its
    // first test, so the remaining roots finish at once.
    static std::map<std::size_t, InventoryResult> walk(const std::vector<CategoryRoot>& roots,
                                                       const std::function<void(const ScanProgress&)>& onProgress,
                                                       const std::function<double()>& uptime,
                                                       const StopPredicate& stop);
    static InventoryResult enumerate(const CategoryRoot& root, std::size_t index, const StopPredicate& stop,
                                     ScanReporter& reporter);
    // Only the items the predicate accepts (tested concurrently), in walk order.
    static InventoryResult keepBelonging(InventoryResult result,
                                         const std::function<bool(const std::string& path)>& belongs);
};

}  // namespace vantry

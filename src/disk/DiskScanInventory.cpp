#include "disk/DiskScanInventory.h"

#include "disk/ScanReporter.h"
#include "platform/ConcurrentPerform.h"
#include "platform/Log.h"
#include "platform/SignpostInterval.h"

#include <mutex>
#include <vector>

namespace vantry {

std::map<std::size_t, InventoryResult> DiskScanInventory::walk(const std::vector<CategoryRoot>& roots,
                                                               const std::function<void(const ScanProgress&)>& onProgress,
                                                               const std::function<double()>& uptime,
                                                               const StopPredicate& stop) {
    std::map<std::size_t, InventoryResult> walks;
    std::vector<std::size_t> walked;
    for (std::size_t index = 0; index < roots.size(); ++index) {
        if (!roots[index].privileged) walked.push_back(index);
    }
    if (walked.empty()) return walks;
    ScanReporter reporter(roots.size(), onProgress, uptime);
    for (std::size_t index : walked) walks.emplace(index, enumerate(roots[index], index, stop, reporter));
    return walks;
}

InventoryResult DiskScanInventory::enumerate(const CategoryRoot& root, std::size_t index, const StopPredicate& stop,
                                             ScanReporter& reporter) {
    static const Log log("disk");
    SignpostInterval interval(log, "disk.enumerate");
    const InventoryProgress progress = [&reporter, index](const std::string& path, std::int64_t bytes, int files) {
        reporter.report(path, bytes, files, index);
    };
    InventoryResult result;
    switch (root.granularity) {
        case CategoryRoot::Granularity::files:
            result = FileInventory::files(root.path, root.category, 256, stop, progress);
            break;
        case CategoryRoot::Granularity::topLevelItems:
            result = FileInventory::topLevelItems(root.path, root.category, stop, progress);
            break;
        case CategoryRoot::Granularity::cacheGroups:
            result = FileInventory::cacheGroups(root.path, root.category, stop, progress);
            break;
        case CategoryRoot::Granularity::itemsAround:
            result = FileInventory::topLevelItemsAround(root.path, root.category, root.around, stop, progress);
            break;
    }
    if (root.belongs) result = keepBelonging(std::move(result), root.belongs);
    return result;
}

InventoryResult DiskScanInventory::keepBelonging(InventoryResult result,
                                                 const std::function<bool(const std::string& path)>& belongs) {
    if (result.items.empty()) return result;
    // One flag per item, each written by its own iteration only.
    std::vector<char> accepted(result.items.size(), 0);
    concurrentPerform(result.items.size(), [&](std::size_t index) {
        accepted[index] = belongs(result.items.path(index)) ? 1 : 0;
    });
    InventoryResult kept;
    kept.unreadableLocations = result.unreadableLocations;
    std::vector<std::size_t> positions;
    for (std::size_t index = 0; index < result.items.size(); ++index) {
        if (!accepted[index]) continue;
        kept.bytesSeen += result.items.bytes(index);
        positions.push_back(index);
    }
    // Rows as the walk made them, with what they share with other names.
    kept.items.append(std::move(result.items), &positions);
    return kept;
}

}  // namespace vantry

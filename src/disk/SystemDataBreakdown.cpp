#include "disk/SystemDataBreakdown.h"

#include <algorithm>

namespace vantry {

void SystemDataBreakdown::record(Tallies& tallies, SystemDataItem item, std::int64_t bytes, int count,
                                 bool isQuietCache) {
    SystemDataItem line = item;
    if (item == SystemDataItem::quietCaches && !isQuietCache) line = SystemDataItem::liveCaches;
    tallies.bytes[line] += bytes;
    tallies.counts[line] += count;
}

SystemDataBreakdown SystemDataBreakdown::make(int localSnapshotCount, const Tallies& tallies) {
    SystemDataBreakdown breakdown;
    breakdown.localSnapshotCount = localSnapshotCount;
    for (const auto& [item, bytes] : tallies.bytes) {
        if (bytes < 1) continue;
        auto count = tallies.counts.find(item);
        breakdown.entries.push_back({item, bytes, count == tallies.counts.end() ? 0 : count->second});
    }
    std::stable_sort(breakdown.entries.begin(), breakdown.entries.end(),
                     [](const SystemDataEntry& a, const SystemDataEntry& b) { return a.bytes > b.bytes; });
    return breakdown;
}

std::int64_t SystemDataBreakdown::reclaimableBytes() const {
    std::int64_t total = 0;
    for (const auto& entry : entries) {
        if (entry.item == SystemDataItem::quietCaches || entry.item == SystemDataItem::mailBodies) total += entry.bytes;
    }
    return total;
}

}  // namespace vantry

#pragma once

#include "base/HashCombine.h"
#include "disk/SystemDataItem.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace vantry {

// One line of System Data: how many bytes and items a scan counted for it.
struct SystemDataEntry {
    SystemDataItem item = SystemDataItem::localSnapshots;
    std::int64_t bytes = 0;
    int fileCount = 0;

    friend bool operator==(const SystemDataEntry&, const SystemDataEntry&) = default;
};

// What System Data is made of on the scanned volume. The snapshots are only
// counted; their size is not measured, so no entry carries them.
struct SystemDataBreakdown {
    std::vector<SystemDataEntry> entries;  // lines of at least 1 byte, largest first
    int localSnapshotCount = 0;

    friend bool operator==(const SystemDataBreakdown&, const SystemDataBreakdown&) = default;

    // What a scan adds up while it runs.
    struct Tallies {
        std::map<SystemDataItem, std::int64_t> bytes;
        std::map<SystemDataItem, int> counts;
    };

    // Adds items to a line; a cache handed in as quiet that is not quiet
    // counts as a live cache.
    static void record(Tallies& tallies, SystemDataItem item, std::int64_t bytes, int count, bool isQuietCache);

    static SystemDataBreakdown make(int localSnapshotCount, const Tallies& tallies);

    // The bytes of the lines the user can clear: quiet caches and mail bodies.
    std::int64_t reclaimableBytes() const;
};

}  // namespace vantry

template <>
struct std::hash<vantry::SystemDataEntry> {
    std::size_t operator()(const vantry::SystemDataEntry& entry) const {
        std::size_t seed = std::hash<std::string_view>{}(vantry::rawValue(entry.item));
        vantry::hashInto(seed, entry.bytes);
        vantry::hashInto(seed, entry.fileCount);
        return seed;
    }
};

template <>
struct std::hash<vantry::SystemDataBreakdown> {
    std::size_t operator()(const vantry::SystemDataBreakdown& breakdown) const {
        std::size_t seed = 0;
        for (const auto& entry : breakdown.entries) vantry::hashInto(seed, entry);
        vantry::hashInto(seed, breakdown.localSnapshotCount);
        return seed;
    }
};

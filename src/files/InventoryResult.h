#pragma once

#include "files/InventoryItems.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vantry {

// What an inventory walk gives back and takes, apart from FileInventory so
// the walks behind it need none of it.
struct InventoryResult {
    InventoryItems items;  // in walk order
    int unreadableLocations = 0;
    std::int64_t bytesSeen = 0;
    bool rootUnreadable = false;  // the root exists but cannot be listed
    int blockedEntries = 0;       // top-level entries of 0 bytes holding an unreadable place
};

// Answers whether a long job should end. Walks call it from worker threads,
// so it must be thread-safe.
using StopPredicate = std::function<bool()>;

// (path, bytes so far, count so far). May be called from worker threads.
using InventoryProgress = std::function<void(const std::string& path, std::int64_t bytes, int count)>;

// The running totals over all entries of one top-level walk, finished and in
// progress, for progress reports.
class WalkTally {
public:
    explicit WalkTally(std::size_t entries) : slots_(entries) {}

    struct Sum {
        std::int64_t bytes = 0;
        int files = 0;
    };

    // Sets slot `index` and returns the sum over all slots.
    Sum set(std::size_t index, std::int64_t bytes, int files);

private:
    std::mutex mutex_;
    std::vector<Sum> slots_;
};

}  // namespace vantry

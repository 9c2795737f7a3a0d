#pragma once

#include "base/Dates.h"
#include "files/InventoryItems.h"
#include "files/SizeWalk.h"
#include "model/DiskCategoryID.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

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

// Turns one folder into candidate files with allocated sizes. Links are never
// followed below the root, file systems mounted inside the tree are never
// entered, and packages (app bundles and other bundle folders) count as one
// item each. Every walk can be stopped and returns what it gathered.
class FileInventory {
public:
    // The allocated size of one path: blocks of the regular files below it
    // (the path itself when it is one). A link given as the path adds nothing.
    // The folders below are measured in parallel (SizeWalk).
    using WalkTotals = SizeWalk::Totals;
    // Called after every 512 regular files with the totals so far; reports
    // never overlap, though they may come from any worker.
    using FileCountProgress = std::function<void(const WalkTotals&)>;
    // Fails (errno) only when the walk cannot begin at all (no path, or the
    // system is out of descriptors or memory); that is logged.
    static std::expected<WalkTotals, int> allocatedSize(const std::string& path, const StopPredicate& stop,
                                                        const FileCountProgress& every512Files = {});

    // The measurement of one top-level entry.
    struct Measured {
        std::int64_t bytes = 0;
        int files = 0;
        int unreadableLocations = 0;
        std::optional<Date> created;
        bool isDirectory = false;  // a folder that is not a package
    };

    // Every regular file and package below the root, in walk order. Progress
    // every `reportEvery` items (on the caller's thread) and once at the end
    // with the root. Last use is attached unless the walk was stopped.
    static InventoryResult files(const std::string& root, DiskCategoryID category, int reportEvery,
                                 const StopPredicate& stop, const InventoryProgress& progress = {});

    // Every entry directly inside the root (hidden names skipped), each
    // measured as a whole, in parallel.
    static InventoryResult topLevelItems(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                                         const InventoryProgress& progress = {});

    // Every folder directly inside the root, measured as a whole; no last use.
    static InventoryResult cacheGroups(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                                       const InventoryProgress& progress = {});

    // Whether the path lies in iCloud Drive (below "~/Library/Mobile Documents").
    static bool isInCloud(const std::string& path, const std::string& home);

    // The path exists (following links) but cannot be listed.
    static bool isUnlistable(const std::string& path);

    // Folders with these extensions are packages: one item, never entered.
    static bool isPackageName(std::string_view name);

    // How many listed entries the `files` walk may hold ahead of what it has
    // committed (0 restores the usual 131,072); for tests.
    static void setLookaheadForTesting(std::size_t entries);
};

}  // namespace vantry

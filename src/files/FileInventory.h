#pragma once

#include "base/Dates.h"
#include "files/InventoryResult.h"
#include "files/SizeWalk.h"
#include "model/DiskCategoryID.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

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

    // Every regular file and package below the root, in walk order. Progress
    // every `reportEvery` items (on the caller's thread) and once at the end
    // with the root. Last use is attached unless the walk was stopped.
    static InventoryResult files(const std::string& root, DiskCategoryID category, int reportEvery,
                                 const StopPredicate& stop, const InventoryProgress& progress = {});

    // Every entry directly inside the root (hidden names skipped), each
    // measured as a whole, in parallel.
    static InventoryResult topLevelItems(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                                         const InventoryProgress& progress = {});

    // As topLevelItems, around the folders in `around` (each walked by a row
    // of its own): one of them is no item, and an entry holding one of them
    // is taken apart into its own entries, the same way.
    static InventoryResult topLevelItemsAround(const std::string& root, DiskCategoryID category,
                                               const std::vector<std::string>& around, const StopPredicate& stop,
                                               const InventoryProgress& progress = {});

    // Every folder directly inside the root, measured as a whole; no last use.
    static InventoryResult cacheGroups(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                                       const InventoryProgress& progress = {});

    // Whether the path lies in iCloud Drive (below "~/Library/Mobile Documents").
    static bool isInCloud(const std::string& path, const std::string& home);

    // The path exists (following links) but cannot be listed.
    static bool isUnlistable(const std::string& path);

    // How many listed entries the `files` walk may hold ahead of what it has
    // committed (0 restores the usual 131,072); for tests.
    static void setLookaheadForTesting(std::size_t entries);
};

}  // namespace vantry

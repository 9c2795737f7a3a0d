#include "files/FileInventory.h"

#include "base/PathText.h"
#include "files/FilesWalk.h"
#include "files/FolderReader.h"
#include "files/TopLevelWalk.h"
#include "platform/FolderDescent.h"
#include "platform/AreaLogs.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"

#include <algorithm>
#include <filesystem>

namespace vantry {

void FileInventory::setLookaheadForTesting(std::size_t entries) { setFilesWalkLookahead(entries); }

std::expected<FileInventory::WalkTotals, int> FileInventory::allocatedSize(const std::string& path,
                                                                         const StopPredicate& stop,
                                                                         const FileCountProgress& every512Files) {
    SizeWalk::Options options;
    options.stop = stop;
    if (every512Files) options.every512Files = [&](std::size_t, const WalkTotals& sofar) { every512Files(sofar); };
    auto outcome = SizeWalk::run({path}, options).front();
    if (outcome.error != 0) return std::unexpected(outcome.error);
    return outcome.totals;
}

InventoryResult FileInventory::files(const std::string& root, DiskCategoryID category, int reportEvery,
                                     const StopPredicate& stop, const InventoryProgress& progress) {
    if (root.empty()) {
        diskLog().error("could not enumerate {}", priv(root));
        return {};
    }
    const bool rootUnreadable = isUnlistable(root);
    InventoryResult result = walkFiles(root, stop, category, std::max(1, reportEvery), progress);
    result.rootUnreadable = rootUnreadable;
    return result;
}

InventoryResult FileInventory::topLevelItems(const std::string& root, DiskCategoryID category,
                                             const StopPredicate& stop, const InventoryProgress& progress) {
    return topLevelWalk(root, category, stop, progress, EntryRule::topLevel);
}

InventoryResult FileInventory::topLevelItemsAround(const std::string& root, DiskCategoryID category,
                                                   const std::vector<std::string>& around, const StopPredicate& stop,
                                                   const InventoryProgress& progress) {
    return topLevelWalkAround(root, category, around, stop, progress);
}

InventoryResult FileInventory::cacheGroups(const std::string& root, DiskCategoryID category,
                                           const StopPredicate& stop, const InventoryProgress& progress) {
    return topLevelWalk(root, category, stop, progress, EntryRule::cacheGroup);
}

bool FileInventory::isInCloud(const std::string& path, const std::string& home) {
    const std::string cloudRoot = joinPath(home, "Library/Mobile Documents");
    std::error_code error;
    std::string resolved = std::filesystem::weakly_canonical(path, error).string();
    if (error) resolved = path;
    if (resolved == cloudRoot || resolved.starts_with(cloudRoot + "/")) return true;
    // Linux keeps no "ubiquitous item" flag: nothing else is in the cloud.
    return false;
}

bool FileInventory::isUnlistable(const std::string& path) {
    if (!statusAt(path, true)) return false;
    FolderReader reader(path, true);
    return !reader.isOpen();
}

}  // namespace vantry

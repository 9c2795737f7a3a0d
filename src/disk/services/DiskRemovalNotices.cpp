#include "disk/services/DiskRemovalNotices.h"

#include "disk/DiskLedger.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServiceCore.h"
#include "files/FolderSizeCache.h"
#include "removal/services/RemovalBulletin.h"

#include <algorithm>

namespace vantry {

DiskRemovalNotices::DiskRemovalNotices(DiskServiceCore& core) : core_(core) {}

std::set<std::string> DiskRemovalNotices::listedWithin(const RemovalNotice& notice) const {
    const auto& scan = core_.diskScan;
    std::set<std::string> listed;
    auto note = [&](const std::string& path) {
        if (notice.took(path)) listed.insert(path);
    };
    for (const auto& file : *scan.safeFiles()) note(file.candidate.path);
    for (const auto& file : *scan.needsYouFiles()) note(file.candidate.path);
    const auto& everything = *scan.everything();
    for (std::size_t index = 0; index < everything.size(); ++index) note(everything.path(index));
    return listed;
}

void DiskRemovalNotices::follow(const RemovalNotice& notice) {
    if (notice.source == kRemovalSource || notice.source == kTrashSource) return;
    auto& scan = core_.diskScan;
    const std::set<std::string> listed = listedWithin(notice);
    // Each listed entry that went counts once, a file inside a listed folder with it.
    std::vector<std::string> counted;
    for (const auto& path : listed) {
        const bool inside = std::any_of(listed.begin(), listed.end(), [&](const std::string& folder) {
            return folder != path && path.starts_with(folder) && path[folder.size()] == '/';
        });
        if (!inside) counted.push_back(path);
    }
    // An item in no list may lie inside a listed folder, whose category it leaves.
    for (const auto& item : notice.items)
        if (!listed.contains(item.path)) counted.push_back(item.path);
    if (auto ledger = scan.ledger(); ledger && !counted.empty()) {
        scan.setLedger(ledger->applying(CategoryRemoval::tally(counted, *scan.safeFiles(), *scan.needsYouFiles(),
                                                               *scan.everything(), notice.items)));
    }
    core_.readVolumeAgain();
    std::set<std::string> gone = listed;
    for (const auto& item : notice.items) gone.insert(item.path);
    scan.forget(gone);
    if (FolderSizeCache::shared().count() > 0) FolderSizeCache::shared().clear();
    if (!scan.selectionBeforeReview()) {
        DiskSelection selection = scan.selection();
        std::erase_if(selection.paths, [&](const std::string& path) { return notice.took(path); });
        scan.setSelection(std::move(selection));
    }
    auto& parts = core_.parts;
    if (parts.loadHistory) {
        CleanHistory history = scan.history();
        history.records = parts.loadHistory();
        scan.setHistory(std::move(history));
    }
    if (parts.refreshDiskSpace) parts.refreshDiskSpace();
}

void DiskRemovalNotices::tell(const char* source, const std::vector<RemovalNotice::Item>& went) {
    if (core_.parts.removals) core_.parts.removals->publish(RemovalNotice{source, went});
}

}  // namespace vantry

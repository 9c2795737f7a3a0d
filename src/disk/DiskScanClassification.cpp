// The sorting stage of a disk scan: root by root in table order, what an
// earlier root already owns is dropped, every item is completed with the
// facts only the scanner knows, cache groups nobody here may remove are kept
// out of the offer, and the rest is classified and totalled.
#include "disk/DiskScanner.h"

#include "apps/InstallerNameKey.h"
#include "base/PathText.h"
#include "files/FileFacts.h"
#include "model/CodePoints.h"
#include "platform/ConcurrentPerform.h"
#include "platform/Log.h"
#include "platform/PathStandardization.h"
#include "platform/SignpostInterval.h"
#include "platform/SystemRoot.h"
#include "privileged/PrivilegedRemoval.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <unordered_set>

namespace vantry {

namespace {

const Log& diskLog() {
    static const Log log("disk");
    return log;
}

struct CategoryTally {
    std::int64_t totalBytes = 0;
    std::int64_t safeBytes = 0;
    int fileCount = 0;
};

struct LensTally {
    std::int64_t bytes = 0;
    int items = 0;

    void add(const std::vector<FileCandidate>& files) {
        for (const auto& file : files) bytes += file.bytes;
        items += static_cast<int>(files.size());
    }
};

bool hasExtensionIn(const std::string& name, const std::set<std::string, std::less<>>& extensions) {
    return extensions.contains(lowercased(pathExtension(name)));
}

// Whether a later root's place overlaps this one's, so that an item kept
// here could be met again there. Roots side by side never share an item.
bool overlapsLaterRoot(const std::vector<CategoryRoot>& roots, std::size_t index) {
    const auto within = [](const std::string& path, const std::string& folder) {
        return path == folder || (path.starts_with(folder) && path.size() > folder.size() &&
                                  (folder.ends_with('/') || path[folder.size()] == '/'));
    };
    for (std::size_t later = index + 1; later < roots.size(); ++later) {
        if (within(roots[later].path, roots[index].path) || within(roots[index].path, roots[later].path)) return true;
    }
    return false;
}

// Items a slice puts together: a wave of slices holds each item several
// times over (the item, the triage's copies), so slices stay small.
constexpr std::size_t kTriageSlice = 1024;
// Slices made at once: enough for every core, few enough to stay small.
constexpr std::size_t kTriageWave = 16;

}  // namespace

DiskScanSnapshot DiskScanner::classify(ClassifyInput input) const {
    const auto& roots = input.roots;
    std::map<DiskCategoryID, CategoryTally> totals;
    for (auto category : input.volume.categories()) totals[category] = {};
    std::unordered_set<std::string> claimed;
    std::set<DiskCategoryID> locked;
    std::set<DiskCategoryID> troubled;
    int files = 0;
    std::int64_t bytes = 0;
    int unreadable = 0;
    std::vector<EvidencedFile> safe;
    std::vector<ReviewFile> needsYou;
    CandidateList everything;
    LensTally neverOpened;
    LensTally overAYear;
    SystemDataBreakdown::Tallies systemData;

    for (std::size_t index = 0; index < roots.size(); ++index) {
        const CategoryRoot& root = roots[index];
        if (root.privileged) {
            // Only a place that is there can be kept closed: where it does not
            // exist (the usual case on Linux) nothing is hidden from the scan.
            struct stat info {};
            const bool absent = ::lstat(root.path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
            if (!absent) locked.insert(root.category);
            totals[root.category] = {};
            continue;
        }
        auto found = input.walks.find(index);
        if (found == input.walks.end()) continue;
        InventoryResult walk = std::move(found->second);
        input.walks.erase(found);
        if (walk.rootUnreadable || walk.blockedEntries > 0) troubled.insert(root.category);

        // The kept items by their place in the walk.
        std::vector<std::size_t> kept;
        kept.reserve(walk.items.size());
        const bool claims = overlapsLaterRoot(roots, index);
        // Nothing to look a path up in: every item stays, no path is made.
        const bool keepsAll = !claims && claimed.empty() && input.screenshotLocations.empty();
        for (std::size_t at = 0; at < walk.items.size(); ++at) {
            if (keepsAll) {
                kept.push_back(at);
                continue;
            }
            std::string path = walk.items.path(at);
            if (claimed.contains(path)) continue;
            const bool screenshotPlace = std::any_of(
                input.screenshotLocations.begin(), input.screenshotLocations.end(), [&](const std::string& location) {
                    return location == path || (location.size() > path.size() + 1 && location.starts_with(path) &&
                                                location[path.size()] == '/');
                });
            if (screenshotPlace) continue;
            kept.push_back(at);
            if (claims) claimed.insert(std::move(path));
        }

        unreadable += walk.unreadableLocations;
        files += static_cast<int>(kept.size());
        bytes += walk.bytesSeen;
        if (input.onProgress) input.onProgress(ScanProgress{files, bytes, root.path, unreadable});

        SignpostInterval interval(diskLog(), "disk.classify");
        std::unordered_set<std::string> quietPaths;
        long heldBack = 0;
        // Items are put together a slice at a time: triage copies what it
        // sorts, and in slices those copies stay small however large the
        // root. The slices of a `files` root are made on all cores, a wave
        // at a time, and taken in order (cache groups may ask whether an app
        // is installed, which is not for several threads at once).
        struct SliceOutcome {
            std::vector<InventoryItem> items;
            FileFacts::Triage triage;
            long heldBack = 0;
        };
        auto makeSlice = [&](std::size_t start) {
            SliceOutcome outcome;
            const std::size_t end = std::min(kept.size(), start + kTriageSlice);
            outcome.items.reserve(end - start);
            for (std::size_t at = start; at < end; ++at) {
                outcome.items.push_back(enrich(walk.items[kept[at]], root, input.evidence));
            }
            // Cache groups that nobody here may remove are measured, never offered.
            std::vector<InventoryItem> offered;
            const std::vector<InventoryItem>* triaged = &outcome.items;
            if (root.granularity == CategoryRoot::Granularity::cacheGroups) {
                for (const auto& item : outcome.items) {
                    if (passesOwnershipScreen(item.candidate.path)) {
                        offered.push_back(item);
                    } else {
                        outcome.heldBack++;
                    }
                }
                triaged = &offered;
            }
            outcome.triage = FileFacts::triage(*triaged, input.now, input.quietCacheAge, input.overAYearAge);
            return outcome;
        };
        const std::size_t slices = (kept.size() + kTriageSlice - 1) / kTriageSlice;
        const std::size_t wave = root.granularity == CategoryRoot::Granularity::files ? kTriageWave : 1;
        for (std::size_t first = 0; first < slices; first += wave) {
            std::vector<SliceOutcome> outcomes(std::min(wave, slices - first));
            if (outcomes.size() > 1) {
                concurrentPerform(outcomes.size(), [&](std::size_t slice) {
                    outcomes[slice] = makeSlice((first + slice) * kTriageSlice);
                });
            } else {
                outcomes.front() = makeSlice(first * kTriageSlice);
            }
            for (auto& outcome : outcomes) {
                heldBack += outcome.heldBack;
                auto& triage = outcome.triage;
                for (const auto& file : triage.safe) {
                    totals[file.candidate.category].safeBytes += file.candidate.bytes;
                    if (root.systemDataItem && file.evidence == EvidenceKind::quietCache) {
                        quietPaths.insert(file.candidate.path);
                    }
                }
                neverOpened.add(triage.neverOpened);
                overAYear.add(triage.openedLongAgo);
                std::move(triage.safe.begin(), triage.safe.end(), std::back_inserter(safe));
                std::move(triage.needsYou.begin(), triage.needsYou.end(), std::back_inserter(needsYou));

                for (auto& item : outcome.items) {
                    auto& tally = totals[item.candidate.category];
                    tally.totalBytes += item.candidate.bytes;
                    tally.fileCount += 1;
                    if (root.systemDataItem) {
                        SystemDataBreakdown::record(systemData, *root.systemDataItem, item.candidate.bytes, 1,
                                                    quietPaths.contains(item.candidate.path));
                    }
                    everything.push_back(item.candidate);
                }
            }
        }
        if (heldBack > 0) {
            diskLog().notice(
                "{} entr(ies) under {} belong to someone else and no allow-listed root reaches them — measured, "
                "never offered",
                heldBack, pub(root.path));
        }
        walk.items = {};
    }

    for (auto category : troubled) {
        auto tally = totals.find(category);
        if (tally == totals.end() || tally->second.totalBytes == 0) locked.insert(category);
    }

    auto reading = environment_.readCapacity ? environment_.readCapacity(input.volume.mountPath) : std::nullopt;
    if (!reading) {
        reading = VolumeCapacityReading{input.volume.capacityBytes,
                                        VolumeFreeSpace{std::max<std::int64_t>(input.volume.availableBytes, 0), {}}};
    }
    DiskScanSnapshot snapshot;
    DiskLedger& ledger = snapshot.ledger;
    const std::int64_t capacity = std::max<std::int64_t>(reading->capacity, 0);
    const std::int64_t important = reading->free.importantUsageBytes;
    ledger.capacityBytes = capacity;
    ledger.freeSpace.importantUsageBytes = important < 0 ? 0 : std::min(capacity, important);
    if (reading->free.posixBytes) {
        ledger.freeSpace.posixBytes =
            std::max<std::int64_t>(std::min({capacity, important, *reading->free.posixBytes}), 0);
    }
    std::int64_t safeTotal = 0;
    for (const auto& [category, tally] : totals) {
        const std::int64_t total = std::max<std::int64_t>(tally.totalBytes, 0);
        const std::int64_t safeBytes = std::min(total, std::max<std::int64_t>(tally.safeBytes, 0));
        ledger.categories.push_back(DiskCategoryTotals{category, total, safeBytes, tally.fileCount});
        safeTotal += safeBytes;
    }
    ledger.browse = {BrowseLensTotals{BrowseLens::neverOpened, neverOpened.bytes, neverOpened.items},
                     BrowseLensTotals{BrowseLens::overAYearAgo, overAYear.bytes, overAYear.items}};
    const std::int64_t used = std::max<std::int64_t>(capacity - ledger.freeSpace.importantUsageBytes, 0);
    diskLog().info("disk scan finished: {} files, {} bytes removable, {} unreadable locations", files,
                   std::min(safeTotal, used), unreadable);

    int snapshots = 0;
    if (input.volume.role == VolumeRole::startup && environment_.countLocalSnapshots) {
        snapshots = environment_.countLocalSnapshots(input.volume.mountPath);
    }
    snapshot.systemData = SystemDataBreakdown::make(snapshots, systemData);
    snapshot.safe = shareList(std::move(safe));
    snapshot.needsYou = shareList(std::move(needsYou));
    snapshot.everything = shareCandidates(std::move(everything));
    snapshot.unreadableLocations = unreadable;
    snapshot.lockedCategories = std::move(locked);
    return snapshot;
}

InventoryItem DiskScanner::enrich(InventoryItem item, const CategoryRoot& root, const AppEvidence& evidence) const {
    FileCandidate& candidate = item.candidate;
    FileFacts& facts = item.facts;
    const bool installer = hasExtensionIn(candidate.name, installerExtensions());
    const bool archive = hasExtensionIn(candidate.name, archiveExtensions());
    if ((candidate.category == DiskCategoryID::documents || candidate.category == DiskCategoryID::desktop ||
         candidate.category == DiskCategoryID::downloads) &&
        (installer || archive)) {
        candidate.category = DiskCategoryID::archives;
    }
    if (root.granularity == CategoryRoot::Granularity::cacheGroups) {
        candidate = nameCacheGroup(std::move(candidate), evidence.launchRecords);
    }
    facts.requiredByMacOS = root.requiredByMacOS;

    switch (root.category) {
        case DiskCategoryID::systemData: {
            if (root.granularity != CategoryRoot::Granularity::cacheGroups) break;
            facts.isCache = true;
            const std::string bundleID = lastPathComponent(candidate.path);
            if (auto record = evidence.launchRecords.find(bundleID); record != evidence.launchRecords.end()) {
                facts.owningAppLastUsed = record->second.lastUsed;
                break;
            }
            if (!evidence.installedPackageIDs.contains(lowercased(bundleID))) break;
            auto installed = environment_.isAppInstalled ? environment_.isAppInstalled(bundleID) : std::nullopt;
            if (installed == false) facts.isOrphanedCache = true;
            break;
        }
        case DiskCategoryID::downloads:
        case DiskCategoryID::archives: {
            if (installer) {
                const std::string product = installerNameKey(candidate.name);
                if (characterCount(product) < 3) {
                    facts.alreadyInstalled = false;
                } else {
                    facts.alreadyInstalled = evidence.installedProductNames.contains(product);
                    if (facts.alreadyInstalled) break;
                }
            } else if (!archive) {
                break;
            }
            if (!facts.copyInCloud) facts.concern = NeedsYouReason::onlyCopyOnThisMac;
            break;
        }
        case DiskCategoryID::trash: facts.isInTrash = true; break;
        default: break;
    }
    return item;
}

FileCandidate DiskScanner::nameCacheGroup(FileCandidate candidate, const AppUsageIndex& launchRecords) {
    auto record = launchRecords.find(lastPathComponent(candidate.path));
    if (record == launchRecords.end()) return candidate;
    std::string name = lastPathComponent(record->second.bundlePath);
    if (name.ends_with(".app")) name.resize(name.size() - 4);
    if (!name.empty()) candidate.name = std::move(name);
    return candidate;
}

bool DiskScanner::userCanRemove(const std::string& path) {
    const std::string parent = deletingLastPathComponent(path);
    if (::access(parent.c_str(), W_OK) != 0) return false;
    struct stat parentInfo {};
    if (::stat(parent.c_str(), &parentInfo) != 0) return false;
    if ((parentInfo.st_mode & S_ISVTX) == 0) return true;
    struct stat itemInfo {};
    if (::lstat(path.c_str(), &itemInfo) != 0) return false;
    const uid_t user = ::geteuid();
    if (user == 0 || itemInfo.st_uid == user) return true;
    return parentInfo.st_uid == user;
}

bool DiskScanner::passesOwnershipScreen(const std::string& path) {
    if (userCanRemove(path)) return true;
    // The helper's rules speak of system paths; the item is read where it is.
    const std::string systemPath = SystemRoot::systemPath(path);
    if (!isStandardAbsolutePath(systemPath)) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return false;
    if (PrivilegedRemoval::hasSymlinkedAncestor(systemPath)) return false;
    for (std::string_view root : PrivilegedRemoval::kSystemCacheRoots) {
        if (systemPath.size() > root.size() + 1 && systemPath.starts_with(root) && systemPath[root.size()] == '/') {
            return true;
        }
    }
    return false;
}

}  // namespace vantry

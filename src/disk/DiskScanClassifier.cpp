#include "disk/DiskScanClassifier.h"

#include "apps/InstallerNameKey.h"
#include "base/PathText.h"
#include "files/BytesOnce.h"
#include "files/FileFacts.h"
#include "model/CodePoints.h"
#include "platform/AreaLogs.h"
#include "platform/ConcurrentPerform.h"
#include "platform/Log.h"
#include "platform/PathStandardization.h"
#include "platform/SignpostInterval.h"
#include "platform/SystemRoot.h"
#include "privileged/PrivilegedRemoval.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vantry {

namespace {

struct CategoryTally {
    std::int64_t totalBytes = 0;
    std::int64_t safeBytes = 0;
    int fileCount = 0;
};

struct LensTally {
    std::int64_t bytes = 0;
    int items = 0;

    void add(std::int64_t itemBytes) {
        bytes += itemBytes;
        items += 1;
    }
    void add(const LensTally& other) {
        bytes += other.bytes;
        items += other.items;
    }
};

// What one slice of a root's items adds up to.
struct SliceOutcome {
    std::array<CategoryTally, static_cast<std::size_t>(DiskCategoryID::other) + 1> totals{};
    std::vector<EvidencedFile> safe;
    std::vector<ReviewFile> needsYou;
    LensTally neverOpened;
    LensTally overAYear;
    SystemDataBreakdown::Tallies systemData;
    // What the scanner learned that the walk's rows do not yet say.
    std::vector<std::pair<std::size_t, DiskCategoryID>> recategorised;
    std::vector<std::pair<std::size_t, std::string>> renamed;
    long heldBack = 0;
};


bool within(const std::string& path, const std::string& folder) {
    return path == folder || (path.starts_with(folder) && path.size() > folder.size() &&
                              (folder.ends_with('/') || path[folder.size()] == '/'));
}

// Whether one place lies in the other: only then can they share an item.
bool overlaps(const std::string& a, const std::string& b) { return within(a, b) || within(b, a); }

// Whether a later root's place overlaps this one's, so that an item kept
// here could be met again there. Roots side by side never share an item.
bool overlapsLaterRoot(const std::vector<CategoryRoot>& roots, std::size_t index) {
    for (std::size_t later = index + 1; later < roots.size(); ++later) {
        if (overlaps(roots[later].path, roots[index].path)) return true;
    }
    return false;
}

// Whether the item at folder + name is a screenshot place or holds one.
bool holdsScreenshotPlace(const std::vector<std::string>& locations, std::string_view folder, std::string_view name) {
    return std::any_of(locations.begin(), locations.end(), [&](std::string_view location) {
        if (!location.starts_with(folder) || !location.substr(folder.size()).starts_with(name)) return false;
        const std::size_t length = folder.size() + name.size();
        return location.size() == length || (location.size() > length + 1 && location[length] == '/');
    });
}

// By item position, the bytes of data with other names that an earlier
// item of the reading already counted; items in kept order.
template <class ItemAt>
std::unordered_map<std::size_t, std::int64_t> countedElsewhere(const InventoryItems& items, std::size_t count,
                                                              const ItemAt& itemAt, BytesOnce& once) {
    std::unordered_map<std::size_t, std::int64_t> before;
    for (std::size_t position = 0; position < count; ++position) {
        const std::size_t at = itemAt(position);
        const SharedObjects* objects = items.sharedObjects(at);
        if (!objects) continue;
        const std::int64_t bytes = items.bytes(at);
        if (const std::int64_t already = bytes - once.add(bytes, objects); already > 0) before[at] = already;
    }
    return before;
}

// Items a slice judges: enough to make a slice worth a task.
constexpr std::size_t kTriageSlice = 1024;

}  // namespace

DiskScanClassifier::DiskScanClassifier(const IsAppInstalled& isAppInstalled, const ReadCapacity& readCapacity,
                                       const CountLocalSnapshots& countLocalSnapshots)
    : isAppInstalled_(isAppInstalled), readCapacity_(readCapacity), countLocalSnapshots_(countLocalSnapshots) {}

DiskScanSnapshot DiskScanClassifier::classify(Input input) const {
    const auto& roots = input.roots;
    std::map<DiskCategoryID, CategoryTally> totals;
    for (auto category : input.volume.categories()) totals[category] = {};
    std::unordered_set<std::string> claimed;
    std::vector<std::string> claimingRoots;  // the places whose items are in `claimed`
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
    // Data of several names counts once in the whole reading, at the first
    // kept item that holds it, whatever root or category that is (du's rule).
    BytesOnce once;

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

        // The kept items by their place in the walk; none listed when all stay.
        std::vector<std::size_t> kept;
        const bool claims = overlapsLaterRoot(roots, index);
        // Only a root that overlaps one whose items were claimed can meet one.
        const bool mayBeClaimed = std::any_of(claimingRoots.begin(), claimingRoots.end(),
                                              [&](const std::string& folder) { return overlaps(folder, root.path); });
        const bool keepsAll = !claims && !mayBeClaimed && input.screenshotLocations.empty();
        if (!keepsAll) {
            kept.reserve(walk.items.size());
            if (claims) claimingRoots.push_back(root.path);
        }
        for (std::size_t at = 0; !keepsAll && at < walk.items.size(); ++at) {
            const auto [folder, name] = walk.items.pathParts(at);
            if (holdsScreenshotPlace(input.screenshotLocations, folder, name)) continue;
            if (!claims && !mayBeClaimed) {
                kept.push_back(at);
                continue;
            }
            std::string path = walk.items.path(at);
            if (mayBeClaimed && claimed.contains(path)) continue;
            kept.push_back(at);
            if (claims) claimed.insert(std::move(path));
        }
        const std::size_t keptCount = keepsAll ? walk.items.size() : kept.size();
        auto itemAt = [&](std::size_t position) { return keepsAll ? position : kept[position]; };

        const std::unordered_map<std::size_t, std::int64_t> countedBefore =
            countedElsewhere(walk.items, keptCount, itemAt, once);

        unreadable += walk.unreadableLocations;
        files += static_cast<int>(keptCount);
        bytes += walk.bytesSeen;
        if (input.onProgress) input.onProgress(ScanProgress{files, bytes, root.path, unreadable});

        SignpostInterval interval(diskLog(), "disk.classify");
        // Items are judged a slice at a time, each slice on its own tallies,
        // merged in order once all are done. Nothing is put together but the
        // candidates offered or left to the user: the rest stays the walk's
        // (folder, name) rows and is handed on as they are. The slices of a
        // `files` root run on all cores; cache groups may ask whether an app
        // is installed, which is not for several threads at once.
        const bool cacheGroups = root.granularity == CategoryRoot::Granularity::cacheGroups;
        auto makeSlice = [&](std::size_t slice) {
            SliceOutcome outcome;
            const std::size_t end = std::min(keptCount, (slice + 1) * kTriageSlice);
            for (std::size_t position = slice * kTriageSlice; position < end; ++position) {
                const std::size_t at = itemAt(position);
                InventoryItem item;
                item.candidate.name = std::string(walk.items.name(at));
                item.candidate.category = walk.items.category(at);
                // Only cache groups are judged by their path (see `enrich`).
                if (cacheGroups) item.candidate.path = walk.items.path(at);
                item.facts = walk.items.facts(at);
                const DiskCategoryID walked = item.candidate.category;
                item = enrich(std::move(item), root, input.evidence);
                const FileCandidate& enriched = item.candidate;
                if (enriched.category != walked) outcome.recategorised.emplace_back(at, enriched.category);
                if (enriched.name != walk.items.name(at)) outcome.renamed.emplace_back(at, enriched.name);
                // Its own bytes, less data an earlier item already counted.
                std::int64_t itemBytes = walk.items.bytes(at);
                if (auto before = countedBefore.find(at); before != countedBefore.end()) itemBytes -= before->second;
                auto& tally = outcome.totals[static_cast<std::size_t>(enriched.category)];
                tally.totalBytes += itemBytes;
                tally.fileCount += 1;

                // Cache groups that nobody here may remove are measured, never offered.
                bool quiet = false;
                if (cacheGroups && !passesOwnershipScreen(enriched.path)) {
                    outcome.heldBack++;
                } else {
                    const FileFacts::Verdict verdict = item.facts.judge(input.now, input.quietCacheAge);
                    if (verdict.evidence || verdict.needsYou) {
                        FileCandidate offered = walk.items.candidate(at);
                        offered.category = enriched.category;
                        offered.name = enriched.name;
                        if (verdict.needsYou) outcome.needsYou.push_back(ReviewFile{offered, *verdict.needsYou});
                        if (verdict.evidence) {
                            tally.safeBytes += itemBytes;
                            quiet = *verdict.evidence == EvidenceKind::quietCache;
                            outcome.safe.push_back(EvidencedFile{std::move(offered), *verdict.evidence});
                        }
                    }
                    switch (FileFacts::lensOf(walk.items.lastOpened(at), input.now, input.overAYearAge)) {
                        case FileFacts::Lens::neverOpened: outcome.neverOpened.add(itemBytes); break;
                        case FileFacts::Lens::openedLongAgo: outcome.overAYear.add(itemBytes); break;
                        case FileFacts::Lens::none: break;
                    }
                }
                if (root.systemDataItem) {
                    SystemDataBreakdown::record(outcome.systemData, *root.systemDataItem, itemBytes, 1, quiet);
                }
            }
            return outcome;
        };
        std::vector<SliceOutcome> outcomes((keptCount + kTriageSlice - 1) / kTriageSlice);
        if (root.granularity == CategoryRoot::Granularity::files && outcomes.size() > 1) {
            concurrentPerform(outcomes.size(), [&](std::size_t slice) { outcomes[slice] = makeSlice(slice); });
        } else {
            for (std::size_t slice = 0; slice < outcomes.size(); ++slice) outcomes[slice] = makeSlice(slice);
        }
        long heldBack = 0;
        for (auto& outcome : outcomes) {
            heldBack += outcome.heldBack;
            for (std::size_t category = 0; category < outcome.totals.size(); ++category) {
                const CategoryTally& counted = outcome.totals[category];
                if (counted.fileCount == 0) continue;
                auto& tally = totals[static_cast<DiskCategoryID>(category)];
                tally.totalBytes += counted.totalBytes;
                tally.safeBytes += counted.safeBytes;
                tally.fileCount += counted.fileCount;
            }
            neverOpened.add(outcome.neverOpened);
            overAYear.add(outcome.overAYear);
            for (const auto& [line, lineBytes] : outcome.systemData.bytes) systemData.bytes[line] += lineBytes;
            for (const auto& [line, count] : outcome.systemData.counts) systemData.counts[line] += count;
            std::move(outcome.safe.begin(), outcome.safe.end(), std::back_inserter(safe));
            std::move(outcome.needsYou.begin(), outcome.needsYou.end(), std::back_inserter(needsYou));
            for (const auto& [at, category] : outcome.recategorised) walk.items.setCategory(at, category);
            for (auto& [at, name] : outcome.renamed) walk.items.setName(at, std::move(name));
        }
        outcomes.clear();
        if (heldBack > 0) {
            diskLog().notice(
                "{} entr(ies) under {} belong to someone else and no allow-listed root reaches them — measured, "
                "never offered",
                heldBack, pub(root.path));
        }
        everything.append(std::move(walk.items), keepsAll ? nullptr : &kept);
    }

    for (auto category : troubled) {
        auto tally = totals.find(category);
        if (tally == totals.end() || tally->second.totalBytes == 0) locked.insert(category);
    }

    const std::string& capacityPath = input.capacityPath.empty() ? input.volume.mountPath : input.capacityPath;
    auto reading = readCapacity_ ? readCapacity_(capacityPath) : std::nullopt;
    if (!reading) {
        reading = VolumeCapacityReading{input.volume.capacityBytes,
                                        VolumeFreeSpace{std::max<std::int64_t>(input.volume.availableBytes, 0), {}}};
    }
    DiskScanSnapshot snapshot;
    DiskLedger& ledger = snapshot.ledger;
    ledger = ledger.withVolume(*reading);
    std::int64_t safeTotal = 0;
    for (const auto& [category, tally] : totals) {
        const std::int64_t total = std::max<std::int64_t>(tally.totalBytes, 0);
        const std::int64_t safeBytes = std::min(total, std::max<std::int64_t>(tally.safeBytes, 0));
        ledger.categories.push_back(DiskCategoryTotals{category, total, safeBytes, tally.fileCount});
        safeTotal += safeBytes;
    }
    ledger.browse = {BrowseLensTotals{BrowseLens::neverOpened, neverOpened.bytes, neverOpened.items},
                     BrowseLensTotals{BrowseLens::overAYearAgo, overAYear.bytes, overAYear.items}};
    const std::int64_t used = ledger.usedBytes();
    diskLog().info("disk scan finished: {} files, {} bytes removable, {} unreadable locations", files,
                   std::min(safeTotal, used), unreadable);

    int snapshots = 0;
    if (input.volume.role == VolumeRole::startup && countLocalSnapshots_) {
        snapshots = countLocalSnapshots_(input.volume.mountPath);
    }
    snapshot.systemData = SystemDataBreakdown::make(snapshots, systemData);
    snapshot.safe = shareList(std::move(safe));
    snapshot.needsYou = shareList(std::move(needsYou));
    snapshot.everything = shareCandidates(std::move(everything));
    snapshot.unreadableLocations = unreadable;
    snapshot.lockedCategories = std::move(locked);
    return snapshot;
}

namespace {

// An ASCII extension of up to seven bytes, lower-cased, as one number (its
// length in the top byte); nothing for a longer one or one in another script.
std::optional<std::uint64_t> packedExtension(std::string_view extension) {
    if (extension.size() > 7) return std::nullopt;
    std::uint64_t packed = static_cast<std::uint64_t>(extension.size()) << 56;
    for (std::size_t at = 0; at < extension.size(); ++at) {
        auto c = static_cast<unsigned char>(extension[at]);
        if (c >= 0x80) return std::nullopt;
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        packed |= static_cast<std::uint64_t>(c) << (8 * at);
    }
    return packed;
}

}  // namespace

DiskScanClassifier::ExtensionKind DiskScanClassifier::extensionKind(std::string_view name) {
    // Asked for every item of a scan: both lists in one table made once, the
    // common extension compared as one number rather than as text.
    struct Known {
        std::string extension;
        std::optional<std::uint64_t> packed;
        ExtensionKind kind;
    };
    static const auto known = [] {
        std::vector<Known> table;
        for (const auto& extension : installerExtensions()) {
            table.push_back({extension, packedExtension(extension), ExtensionKind::installer});
        }
        for (const auto& extension : archiveExtensions()) {
            table.push_back({extension, packedExtension(extension), ExtensionKind::archive});
        }
        return table;
    }();
    const std::string_view extension = pathExtensionView(name);
    if (const auto packed = packedExtension(extension)) {
        for (const auto& entry : known) {
            if (entry.packed == packed) return entry.kind;
        }
        return ExtensionKind::other;
    }
    // Other scripts may lower-case into ASCII letters: those take the full rule.
    const std::string lowered = lowercased(extension);
    for (const auto& entry : known) {
        if (entry.extension == lowered) return entry.kind;
    }
    return ExtensionKind::other;
}

// An item's path is read only for a cache group: other items come without one.
InventoryItem DiskScanClassifier::enrich(InventoryItem item, const CategoryRoot& root,
                                         const AppEvidence& evidence) const {
    FileCandidate& candidate = item.candidate;
    FileFacts& facts = item.facts;
    const ExtensionKind kind = extensionKind(candidate.name);
    const bool installer = kind == ExtensionKind::installer;
    const bool archive = kind == ExtensionKind::archive;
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
            auto installed = isAppInstalled_ ? isAppInstalled_(bundleID) : std::nullopt;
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

FileCandidate DiskScanClassifier::nameCacheGroup(FileCandidate candidate, const AppUsageIndex& launchRecords) {
    auto record = launchRecords.find(lastPathComponent(candidate.path));
    if (record == launchRecords.end()) return candidate;
    std::string name = lastPathComponent(record->second.bundlePath);
    if (name.ends_with(".app")) name.resize(name.size() - 4);
    if (!name.empty()) candidate.name = std::move(name);
    return candidate;
}

bool DiskScanClassifier::userCanRemove(const std::string& path) {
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

bool DiskScanClassifier::passesOwnershipScreen(const std::string& path) {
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

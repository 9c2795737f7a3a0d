#include "disk/DiskLedger.h"

#include "base/ByteUnits.h"
#include "platform/FreedBytes.h"
#include "platform/Trash.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vantry {

RemovalTally CategoryRemoval::tally(const std::vector<std::string>& removedPaths,
                                    const std::vector<EvidencedFile>& safeFiles,
                                    const std::vector<ReviewFile>& needsYouFiles,
                                    const CandidateList& everything,
                                    const std::vector<RemovalNotice::Item>& wentItems) {
    RemovalTally result;
    const std::unordered_set<std::string> removed(removedPaths.begin(), removedPaths.end());
    // A Trash entry goes whole, so its item stands for every file listed inside it.
    std::unordered_set<std::string> entries;
    for (const auto& path : removed) {
        if (auto entry = Trash::entryOf(path); entry && entry->item == path) entries.insert(path);
    }
    auto insideEntry = [&](std::string_view path) {
        for (auto slash = path.rfind('/'); !entries.empty() && slash != std::string_view::npos && slash > 0;
             slash = path.rfind('/', slash - 1)) {
            if (entries.contains(std::string(path.substr(0, slash)))) return true;
        }
        return false;
    };
    // A file of several names leaves the disk with its last name only, and
    // its data counts once however many of its names went.
    struct Went {
        DiskCategoryID category;
        std::int64_t bytes;
        bool safe;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> object;  // device, inode
        std::uint64_t names;
    };
    std::vector<Went> went;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t> namesTaken;
    std::unordered_set<std::string> counted;
    auto count = [&](const FileCandidate& file, bool safe) {
        if (!removed.contains(file.path) && !insideEntry(file.path)) return;
        if (!counted.insert(file.path).second) return;
        Went one{file.category, file.bytes, safe, std::nullopt, 1};
        if ((one.object = file.sharedData())) {
            one.names = static_cast<std::uint64_t>(file.otherNames) + 1;
            namesTaken[*one.object] += 1;
        }
        went.push_back(one);
    };
    for (const auto& file : safeFiles) count(file.candidate, true);
    for (const auto& file : needsYouFiles) count(file.candidate, false);
    for (const auto& file : everything) count(file, false);
    // What went from inside a listed folder, itself in no list, leaves the
    // folder's category; never when a folder above it went too (that folder
    // holds it, listed or not).
    if (!wentItems.empty()) {
        std::unordered_map<std::string, DiskCategoryID> folders;
        auto noteFolder = [&](const FileCandidate& file) {
            if (file.isDirectory) folders.try_emplace(file.path, file.category);
        };
        for (const auto& file : safeFiles) noteFolder(file.candidate);
        for (const auto& file : needsYouFiles) noteFolder(file.candidate);
        for (const auto& file : everything) noteFolder(file);
        std::unordered_set<std::string> inside;
        for (const auto& item : wentItems) {
            if (counted.contains(item.path) || !removed.contains(item.path) || !inside.insert(item.path).second)
                continue;
            const std::string_view path = item.path;
            for (auto slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
                 slash = path.rfind('/', slash - 1)) {
                const std::string above(path.substr(0, slash));
                if (removed.contains(above)) break;
                if (const auto folder = folders.find(above); folder != folders.end()) {
                    went.push_back(Went{folder->second, atLeastZero(item.bytes), false, std::nullopt, 1});
                    break;
                }
            }
        }
    }
    std::set<std::pair<std::uint64_t, std::uint64_t>> freedObjects;
    for (const Went& one : went) {
        std::int64_t bytes = one.bytes;
        if (one.object) {
            bytes = freedObjects.insert(*one.object).second
                        ? freedByTaking(namesTaken[*one.object], one.names, one.bytes)
                        : 0;
        }
        auto& entry = result[one.category];
        entry.bytes += bytes;
        if (one.safe) entry.safeBytes += bytes;
        entry.files += 1;
    }
    return result;
}

DiskLedger DiskLedger::applying(const RemovalTally& tally) const {
    if (tally.empty()) return *this;
    DiskLedger next = *this;

    std::int64_t freed = 0;
    for (const auto& [id, removal] : tally) {
        bool listed = std::any_of(categories.begin(), categories.end(),
                                  [&](const DiskCategoryTotals& totals) { return totals.id == id; });
        if (!listed) freed += atLeastZero(removal.bytes);
    }
    for (auto& totals : next.categories) {
        auto found = tally.find(totals.id);
        if (found == tally.end()) continue;
        const CategoryRemoval& removal = found->second;
        std::int64_t take = atLeastZero(std::min(removal.bytes, totals.totalBytes));
        freed += take;
        totals.totalBytes -= take;
        std::int64_t safeTake = atLeastZero(std::min(removal.safeBytes, totals.safeBytes));
        totals.fileCount = std::max(totals.fileCount - removal.files, 0);
        totals.safeBytes = std::min(atLeastZero(totals.safeBytes - safeTake), atLeastZero(totals.totalBytes));
    }

    freed = atLeastZero(freed);
    next.capacityBytes = atLeastZero(capacityBytes);
    // The reserve stays the reserve: what is freed becomes the user's.
    const std::int64_t writable = atLeastZero(next.capacityBytes - atLeastZero(freeSpace.reservedBytes));
    next.freeSpace.importantUsageBytes = std::clamp<std::int64_t>(freeSpace.importantUsageBytes + freed, 0, writable);
    if (freeSpace.posixBytes) {
        next.freeSpace.posixBytes =
            std::min(atLeastZero(*freeSpace.posixBytes + freed), next.freeSpace.importantUsageBytes);
    }
    return next;
}

DiskLedger DiskLedger::withVolume(const VolumeCapacityReading& reading) const {
    DiskLedger next = *this;
    const std::int64_t capacity = atLeastZero(reading.capacity);
    const std::int64_t important = reading.free.importantUsageBytes;
    next.capacityBytes = capacity;
    next.freeSpace.importantUsageBytes = important < 0 ? 0 : std::min(capacity, important);
    next.freeSpace.posixBytes = std::nullopt;
    if (reading.free.posixBytes) {
        next.freeSpace.posixBytes = atLeastZero(std::min({capacity, important, *reading.free.posixBytes}));
    }
    next.freeSpace.reservedBytes =
        std::clamp<std::int64_t>(reading.free.reservedBytes, 0, capacity - next.freeSpace.importantUsageBytes);
    return next;
}

std::int64_t DiskLedger::usedBytes() const {
    return atLeastZero(capacityBytes - freeSpace.importantUsageBytes - atLeastZero(freeSpace.reservedBytes));
}

std::int64_t DiskLedger::unlistedBytes() const {
    std::int64_t listed = 0;
    for (const auto& totals : categories) listed += totals.totalBytes;
    return atLeastZero(usedBytes() - listed);
}

std::int64_t DiskLedger::removableBytes() const {
    std::int64_t safe = 0;
    for (const auto& totals : categories) safe += totals.safeBytes;
    return std::min(usedBytes(), safe);
}

std::optional<DiskCategoryTotals> DiskLedger::totals(DiskCategoryID id) const {
    for (const auto& entry : categories) {
        if (entry.id == id) return entry;
    }
    return std::nullopt;
}

}  // namespace vantry

#include "disk/DiskHomeVerdict.h"

#include "base/ByteUnits.h"
#include "files/DiskFormat.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <map>

namespace vantry {

namespace {

struct Entry {
    std::int64_t bytes = 0;
    int fileCount = 0;
};

// Biggest first, ties by raw value; then cut to the budget, a cut share
// keeping its full file count.
template <class Share, class Kind>
std::vector<Share> clipped(const std::map<Kind, Entry>& entries, std::int64_t budget) {
    std::vector<std::pair<Kind, Entry>> sorted(entries.begin(), entries.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.second.bytes != b.second.bytes) return a.second.bytes > b.second.bytes;
        return rawValue(a.first) < rawValue(b.first);
    });
    std::vector<Share> shares;
    std::int64_t remaining = atLeastZero(budget);
    for (const auto& [kind, entry] : sorted) {
        if (remaining < 1) break;
        if (entry.bytes < 1) continue;
        std::int64_t take = std::min(remaining, entry.bytes);
        shares.push_back(Share{kind, take, entry.fileCount});
        remaining -= take;
    }
    return shares;
}

}  // namespace

DiskRecovery recovery(EvidenceKind evidence) {
    switch (evidence) {
        case EvidenceKind::copyElsewhere: return DiskRecovery::keptSomewhereElse;
        case EvidenceKind::systemRecreates: return DiskRecovery::comesBackByItself;
        case EvidenceKind::quietCache: return DiskRecovery::comesBackByItself;
        case EvidenceKind::alreadyInstalled: return DiskRecovery::alreadyInstalled;
        case EvidenceKind::inTrash: return DiskRecovery::alreadyInTheTrash;
    }
    return DiskRecovery::comesBackByItself;
}

std::vector<RecoveryShare> recoveryShares(const std::vector<EvidencedFile>& offered, std::int64_t budget) {
    std::map<DiskRecovery, Entry> entries;
    for (const auto& file : offered) {
        auto& entry = entries[recovery(file.evidence)];
        entry.bytes += atLeastZero(file.candidate.bytes);
        entry.fileCount += 1;
    }
    return clipped<RecoveryShare>(entries, budget);
}

std::vector<ConcernShare> concernShares(const std::vector<ReviewFile>& flagged, std::int64_t budget) {
    std::map<NeedsYouReason, Entry> entries;
    for (const auto& file : flagged) {
        auto& entry = entries[file.concern];
        entry.bytes += atLeastZero(file.candidate.bytes);
        entry.fileCount += 1;
    }
    return clipped<ConcernShare>(entries, budget);
}

std::vector<MeasuredPlace> measuredPlaces(const std::vector<DiskCategoryTotals>& categories,
                                          std::int64_t measuredBytes, const std::set<DiskCategoryID>& locked) {
    std::vector<DiskCategoryTotals> kept;
    for (const auto& totals : categories) {
        // `other` is what lies loose at the top of the home: a place the
        // scan looked at, named like any other.
        if (totals.totalBytes <= 0 || locked.contains(totals.id)) continue;
        kept.push_back(totals);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const DiskCategoryTotals& a, const DiskCategoryTotals& b) {
        if (a.totalBytes != b.totalBytes) return a.totalBytes > b.totalBytes;
        return rawValue(a.id) < rawValue(b.id);
    });
    std::vector<MeasuredPlace> places;
    places.reserve(kept.size());
    for (const auto& totals : kept) {
        double share = measuredBytes >= 1 ? static_cast<double>(totals.totalBytes) / static_cast<double>(measuredBytes)
                                          : 0.0;
        places.push_back(MeasuredPlace{totals.id, totals.totalBytes, totals.fileCount, share});
    }
    return places;
}

DiskHomeVerdict DiskHomeVerdict::make(const DiskLedger& ledger, const std::vector<EvidencedFile>& safe,
                                      const std::vector<ReviewFile>& needsYou, const std::set<DiskCategoryID>& locked) {
    DiskHomeVerdict verdict;
    verdict.comesBackBytes = ledger.removableBytes();
    verdict.comesBack = recoveryShares(safe, verdict.comesBackBytes);
    for (const auto& share : verdict.comesBack) verdict.comesBackFileCount += share.fileCount;
    verdict.usedBytes = ledger.usedBytes();
    verdict.unmeasuredBytes = ledger.unlistedBytes();
    verdict.needsYou = concernShares(needsYou, atLeastZero(verdict.usedBytes - verdict.comesBackBytes));
    for (const auto& share : verdict.needsYou) {
        verdict.needsYouBytes += share.bytes;
        verdict.needsYouFileCount += share.fileCount;
    }
    verdict.measuredBytes = atLeastZero(verdict.usedBytes - verdict.unmeasuredBytes);
    verdict.places = measuredPlaces(ledger.categories, verdict.measuredBytes, locked);
    for (auto category : allCases<DiskCategoryID>()) {
        if (category != DiskCategoryID::other && locked.contains(category)) verdict.lockedPlaces.push_back(category);
    }
    return verdict;
}

std::vector<CoverageBand> DiskHomeVerdict::bands() const {
    std::vector<CoverageBand> result;
    std::int64_t remaining = atLeastZero(usedBytes);
    const std::size_t shown = places.size() < 5 ? places.size() : 3;
    for (std::size_t index = 0; index < shown; ++index) {
        const auto& place = places[index];
        std::int64_t take = std::min(place.bytes, remaining);
        if (take < 1) continue;
        remaining -= take;
        result.push_back(CoverageBand{std::string(rawValue(place.id)), take, CoverageBand::Ground::place(place.id)});
    }
    if (places.size() > shown) {
        std::int64_t folded = 0;
        for (std::size_t index = shown; index < places.size(); ++index) folded += places[index].bytes;
        std::int64_t take = std::min(folded, remaining);
        if (take >= 1) {
            remaining -= take;
            result.push_back(CoverageBand{"smaller-places", take,
                                          CoverageBand::Ground::smallerPlaces(static_cast<int>(places.size() - shown))});
        }
    }
    std::int64_t take = std::min(unmeasuredBytes, remaining);
    if (take >= 1) result.push_back(CoverageBand{"not-looked-at", take, CoverageBand::Ground::notLookedAt()});
    return result;
}

std::string DiskHomeVerdict::coverageSentence() const {
    const auto& formatter = diskByteFormatter();
    std::string text = formatter.string(atLeastZero(measuredBytes)) + " of the " + formatter.string(atLeastZero(usedBytes)) +
                       " this disk holds";
    if (usedBytes >= 1) {
        double fraction = static_cast<double>(measuredBytes) / static_cast<double>(usedBytes);
        if (fraction >= 0.01) text += " \u00b7 " + formatPercent(fraction, 0);
    }
    return text;
}

}  // namespace vantry

#include "files/FileFacts.h"

#include "files/FileInventory.h"

namespace vantry {

namespace {

template <class Items>
FileFacts::Triage sortItems(const Items& items, Date now, std::chrono::seconds quietCacheAge,
                            std::chrono::seconds staleAge) {
    FileFacts::Triage lists;
    for (const auto& item : items) {
        const FileCandidate& candidate = item.candidate;
        const FileFacts::Verdict verdict = item.facts.judge(now, quietCacheAge);
        if (verdict.needsYou) lists.needsYou.push_back(ReviewFile{candidate, *verdict.needsYou});
        if (verdict.evidence) lists.safe.push_back(EvidencedFile{candidate, *verdict.evidence});
        switch (FileFacts::lensOf(candidate.lastOpened, now, staleAge)) {
            case FileFacts::Lens::neverOpened: lists.neverOpened.push_back(candidate); break;
            case FileFacts::Lens::openedLongAgo: lists.openedLongAgo.push_back(candidate); break;
            case FileFacts::Lens::none: break;
        }
    }
    return lists;
}

}  // namespace

FileFacts::Verdict FileFacts::judge(Date now, std::chrono::seconds quietCacheAge) const {
    Verdict verdict;
    if (requiredByMacOS) {
        // never offered
    } else if (concern) {
        verdict.needsYou = *concern;
    } else if (isInTrash) {
        verdict.evidence = EvidenceKind::inTrash;
    } else if (alreadyInstalled) {
        verdict.evidence = EvidenceKind::alreadyInstalled;
    } else if (copyInCloud || copyOnMailServer) {
        verdict.evidence = EvidenceKind::copyElsewhere;
    } else if (systemRecreates) {
        verdict.evidence = EvidenceKind::systemRecreates;
    } else if (isCache) {
        if (isOrphanedCache || (owningAppLastUsed && now - *owningAppLastUsed > quietCacheAge)) {
            verdict.evidence = EvidenceKind::quietCache;
        }
    }
    return verdict;
}

FileFacts::Lens FileFacts::lensOf(const LastOpened& lastOpened, Date now, std::chrono::seconds staleAge) {
    switch (lastOpened.kind()) {
        case LastOpened::Kind::never: return Lens::neverOpened;
        case LastOpened::Kind::at: return now - *lastOpened.date() > staleAge ? Lens::openedLongAgo : Lens::none;
        case LastOpened::Kind::unmeasured: break;
    }
    return Lens::none;
}

FileFacts::Triage FileFacts::triage(const std::vector<InventoryItem>& items, Date now,
                                    std::chrono::seconds quietCacheAge, std::chrono::seconds staleAge) {
    return sortItems(items, now, quietCacheAge, staleAge);
}

FileFacts::Triage FileFacts::triage(const InventoryItems& items, Date now, std::chrono::seconds quietCacheAge,
                                    std::chrono::seconds staleAge) {
    return sortItems(items, now, quietCacheAge, staleAge);
}

int LargeOldFileRule::ageDays(std::optional<int> daysSinceOpened, std::optional<int> daysSinceModified) {
    if (!daysSinceOpened || !daysSinceModified || *daysSinceModified < *daysSinceOpened) {
        return daysSinceModified.value_or(0);
    }
    return *daysSinceOpened;
}

bool LargeOldFileRule::matches(std::int64_t bytes, int ageDays) const {
    return bytes > minimumBytes && ageDays >= minimumAgeDays;
}

}  // namespace vantry

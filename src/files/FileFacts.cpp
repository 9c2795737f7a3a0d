#include "files/FileFacts.h"

#include "files/FileInventory.h"

namespace vantry {

namespace {

template <class Items>
FileFacts::Triage sortItems(const Items& items, Date now, std::chrono::seconds quietCacheAge,
                            std::chrono::seconds staleAge) {
    FileFacts::Triage lists;
    for (const auto& item : items) {
        const FileFacts& facts = item.facts;
        const FileCandidate& candidate = item.candidate;

        std::optional<EvidenceKind> evidence;
        if (facts.requiredByMacOS) {
            // never offered
        } else if (facts.concern) {
            lists.needsYou.push_back(ReviewFile{candidate, *facts.concern});
        } else if (facts.isInTrash) {
            evidence = EvidenceKind::inTrash;
        } else if (facts.alreadyInstalled) {
            evidence = EvidenceKind::alreadyInstalled;
        } else if (facts.copyInCloud || facts.copyOnMailServer) {
            evidence = EvidenceKind::copyElsewhere;
        } else if (facts.systemRecreates) {
            evidence = EvidenceKind::systemRecreates;
        } else if (facts.isCache) {
            if (facts.isOrphanedCache ||
                (facts.owningAppLastUsed && now - *facts.owningAppLastUsed > quietCacheAge)) {
                evidence = EvidenceKind::quietCache;
            }
        }
        if (evidence) lists.safe.push_back(EvidencedFile{candidate, *evidence});

        switch (candidate.lastOpened.kind()) {
            case LastOpened::Kind::never: lists.neverOpened.push_back(candidate); break;
            case LastOpened::Kind::at:
                if (now - *candidate.lastOpened.date() > staleAge) lists.openedLongAgo.push_back(candidate);
                break;
            case LastOpened::Kind::unmeasured: break;
        }
    }
    return lists;
}

}  // namespace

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

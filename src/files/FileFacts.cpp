#include "files/FileFacts.h"

namespace vantry {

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

#include "files/InventoryTriage.h"

#include "files/FileFacts.h"

namespace vantry {

namespace {

template <class Items>
InventoryTriage sortItems(const Items& items, Date now, std::chrono::seconds quietCacheAge,
                          std::chrono::seconds staleAge) {
    InventoryTriage lists;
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

InventoryTriage InventoryTriage::of(const std::vector<InventoryItem>& items, Date now,
                                    std::chrono::seconds quietCacheAge, std::chrono::seconds staleAge) {
    return sortItems(items, now, quietCacheAge, staleAge);
}

InventoryTriage InventoryTriage::of(const InventoryItems& items, Date now, std::chrono::seconds quietCacheAge,
                                    std::chrono::seconds staleAge) {
    return sortItems(items, now, quietCacheAge, staleAge);
}

}  // namespace vantry

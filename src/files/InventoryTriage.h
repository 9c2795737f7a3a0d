#pragma once

#include "base/Dates.h"
#include "files/FileCandidate.h"
#include "files/InventoryItems.h"

#include <chrono>
#include <vector>

namespace vantry {

// An inventory sorted into the lists the disk pages show, each in item order.
struct InventoryTriage {
    std::vector<EvidencedFile> safe;
    std::vector<ReviewFile> needsYou;
    std::vector<FileCandidate> neverOpened;
    std::vector<FileCandidate> openedLongAgo;

    // Each item goes by its facts' verdict and its last use's lens. Ages are
    // strict: exactly the quiet-cache or stale age is not past it.
    static InventoryTriage of(const std::vector<InventoryItem>& items, Date now, std::chrono::seconds quietCacheAge,
                              std::chrono::seconds staleAge);
    static InventoryTriage of(const InventoryItems& items, Date now, std::chrono::seconds quietCacheAge,
                              std::chrono::seconds staleAge);
};

}  // namespace vantry

#pragma once

#include "disk/DiskLedger.h"
#include "disk/SharedList.h"
#include "disk/SystemDataBreakdown.h"
#include "files/CandidateList.h"
#include "files/FileCandidate.h"
#include "model/DiskCategoryID.h"

#include <set>

namespace vantry {

// The immutable result of one disk scan. Lists keep the order of the root
// table and, within a root, the order the walk found its items; they are
// shared, never copied, on their way to the state.
struct DiskScanSnapshot {
    DiskLedger ledger;
    SharedList<EvidencedFile> safe = emptyList<EvidencedFile>();
    SharedList<ReviewFile> needsYou = emptyList<ReviewFile>();
    SharedCandidates everything = noCandidates();
    int unreadableLocations = 0;
    std::set<DiskCategoryID> lockedCategories;  // categories the scan could not see into
    SystemDataBreakdown systemData;
};

}  // namespace vantry

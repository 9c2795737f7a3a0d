#pragma once

#include "privileged/PrivilegedRemovalResult.h"
#include "removal/RemovalNotice.h"
#include "removal/TrashCan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// What the helper's answer about a batch of items comes to. Only answers
// about paths that were sent count: a path removed twice counts once, with
// what the helper read leaving the disk (else the bytes measured before it
// was sent); an answer about a path never sent is ignored.
struct HelperRemovalTally {
    std::int64_t bytesRemoved = 0;
    std::vector<std::string> removedPaths;  // in answer order, each once
    bool refusedByMacOS = false;            // the system refused the helper itself
    std::vector<std::string> declined;      // the helper's wording per item it left ("unspecified")
    int ignoredAnswers = 0;                 // answers about paths never sent
    std::vector<RemovalNotice::Item> went;  // the same, with what each held and freed

    // `sent`: the items asked for (a path listed twice keeps its first bytes).
    static HelperRemovalTally of(const std::vector<TrashCan::Blocked>& sent,
                                 const std::vector<PrivilegedRemovalResult>& answers);
};

}  // namespace vantry

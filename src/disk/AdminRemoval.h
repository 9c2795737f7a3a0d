#pragma once

#include "disk/RemovalProgress.h"
#include "privileged/PrivilegedRemovalResult.h"
#include "removal/TrashCan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What became of the items of a delete run that only an administrator may
// remove: what the helper removed, what is still there and why.
struct AdminRemovalOutcome {
    std::int64_t bytesRemoved = 0;
    std::vector<std::string> removedPaths;  // each once
    int notRemovedCount = 0;
    bool helperNotApproved = false;         // the helper could not be asked at all
    bool refusedByMacOS = false;
    int outsideAllowListCount = 0;          // kept back by the screen, never sent
    std::vector<RemovalNotice::Item> went;  // the same, with what each held and freed

    friend bool operator==(const AdminRemovalOutcome&, const AdminRemovalOutcome&) = default;
};

namespace AdminRemoval {

// Whether the helper may be asked to remove the path as a system cache: an
// absolute path in its standard spelling, not a link and below no link,
// strictly inside one of the system cache roots.
bool mayAsk(const std::string& path);

// The items the screen passes, in order.
std::vector<TrashCan::Blocked> passed(const std::vector<TrashCan::Blocked>& items);

// The outcome without the helper: not approved, or nothing passed the screen.
AdminRemovalOutcome notApproved(int items);
AdminRemovalOutcome noneAsked(int items);
// The outcome after the helper was asked: nothing when it never answered.
AdminRemovalOutcome afterHelper(int items, const std::vector<TrashCan::Blocked>& sent,
                                const std::optional<std::vector<PrivilegedRemovalResult>>& answers);

// The run's record with what the helper removed: counted as removed and no
// longer failures.
RemovalProgress merged(RemovalProgress run, std::int64_t helperBytes, const std::vector<std::string>& helperPaths,
                       const std::vector<RemovalNotice::Item>& helperWent = {});

// The one sentence about what an administrator's items came to; nothing
// when every one of them went.
std::optional<std::string> notice(const AdminRemovalOutcome& outcome);

}  // namespace AdminRemoval

}  // namespace vantry

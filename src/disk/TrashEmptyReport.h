#pragma once

#include "base/Outcome.h"
#include "model/PermissionID.h"
#include "model/ToastMessage.h"
#include "privileged/PrivilegedRemovalResult.h"
#include "removal/TrashCan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What the helper's pass over the Trash items an administrator owns came to.
struct TrashHelperPass {
    std::int64_t freedBytes = 0;
    int left = 0;
    bool helperNotApproved = false;
    bool refusedByMacOS = false;

    friend bool operator==(const TrashHelperPass&, const TrashHelperPass&) = default;

    static TrashHelperPass notApproved(int items) { return {0, items, true, false}; }
    // Nothing when the helper never answered: every item is still there.
    static TrashHelperPass after(const std::vector<TrashCan::Blocked>& sent,
                                 const std::optional<std::vector<PrivilegedRemovalResult>>& answers);
};

// The sentence and the permission an emptying of the Trash ends with.
struct TrashEmptyReport {
    std::int64_t freedBytes = 0;            // locally and by the helper
    std::optional<PermissionID> needsGrant;  // what stands in the way, if anything
    std::string text;
    ToastStyle style = ToastStyle::info;
    std::optional<std::string> icon;
    // How the emptying ended: done (what went, read back; said with why no
    // space came back when none did), nothing to do (nothing was there),
    // refused (what stayed was held back, with the funnel's reason, or needs
    // the helper), or could not read (the Trash).
    Outcome outcome = Outcome::succeeded();

    friend bool operator==(const TrashEmptyReport&, const TrashEmptyReport&) = default;

    // `home` shortens a linked Trash's folder to "~/..." in its sentence.
    static TrashEmptyReport of(const TrashCan::Result& local, const TrashHelperPass& helper,
                               std::string_view home = {});

    // The sentence when something stayed. Sizes through the byte formatter.
    static std::string partialWording(std::int64_t freed, int left, bool refusedByMacOS, bool helperNotApproved);
};

}  // namespace vantry

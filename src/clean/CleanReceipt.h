#pragma once

#include "base/Dates.h"
#include "clean/CleanFailure.h"
#include "clean/CleanFreedBytes.h"
#include "clean/CleanSpaceCheck.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vantry {

// The result of one finished clean, built once and never changed.
struct CleanReceipt {
    // A claim is borne out while the disk moved by all of it less the larger
    // of a tenth of it and this floor.
    static constexpr double kSpaceCheckTolerance = 0.1;
    static constexpr std::int64_t kSpaceCheckFloorBytes = 64'000'000;

    Date finishedAt;
    CleanFreedBytes freed;    // deleted for good
    CleanFreedBytes trashed;  // moved to the Trash: not free until it is emptied
    int itemCount = 0;        // items removed
    std::vector<CleanFailure> failures;  // in the order the run met them
    bool wasStopped = false;
    int untouchedCount = 0;  // approved items the stopped run never reached
    std::optional<std::int64_t> freeSpaceBefore;
    std::optional<std::int64_t> freeSpaceAfter;

    std::int64_t freedBytes() const { return freed.total(); }
    std::int64_t trashedBytes() const { return trashed.total(); }
    int stayedCount() const { return static_cast<int>(failures.size()); }
    std::optional<std::int64_t> freeSpaceDelta() const;
    std::vector<CleanFailure> failuresFor(CleanFailureReason reason) const;
    // Reasons with at least one failure, most failures first; equal counts
    // keep the reasons' declared order.
    std::vector<std::pair<CleanFailureReason, int>> failureCounts() const;
    CleanSpaceCheck spaceCheck() const;

    friend bool operator==(const CleanReceipt&, const CleanReceipt&) = default;
};

}  // namespace vantry

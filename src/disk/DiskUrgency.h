#pragma once

#include "disk/DiskLedger.h"
#include "model/DiskCategoryID.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// How short of free space a volume is. Thresholds are strict: free space
// exactly at one belongs to the better level.
enum class DiskUrgency {
    comfortable,  // nothing is shown
    low,          // below a tenth of the disk or below what a system update needs (25 GiB)
    critical,     // below 1 GiB
};

inline constexpr std::int64_t kCriticalFreeBytes = 1'073'741'824;
inline constexpr std::int64_t kUpdateFreeBytes = 26'843'545'600;

// A volume with no measured capacity (below 1) is comfortable.
DiskUrgency diskUrgency(std::int64_t freeBytes, std::int64_t capacityBytes);

// The banner's heading and the sentence under it; empty when comfortable.
// A low disk's sentence speaks of this computer: the download size of the
// updates waiting here (`waitingUpdateBytes`, the Updates reading's), and
// whether it is more than the `availableBytes` left; with no size known it
// names no update.
std::string title(DiskUrgency urgency);
std::string explanation(DiskUrgency urgency, std::optional<std::int64_t> waitingUpdateBytes = std::nullopt,
                        std::int64_t availableBytes = 0);

// Of the ledger's totals in the given categories, the (at most) four with the
// most safe bytes, largest first; ties keep the ledger's order. Totals with no
// safe bytes are never offered.
std::vector<DiskCategoryTotals> rescueCategories(const std::vector<DiskCategoryTotals>& totals,
                                                 const std::set<DiskCategoryID>& categories);

// The free space after the safe files of these totals are gone: the POSIX
// figure when there is one, else the important-usage one, plus their safe
// bytes, never above the capacity.
std::int64_t freeBytesAfterRemoving(const std::vector<DiskCategoryTotals>& totals, std::int64_t capacityBytes,
                                    const VolumeFreeSpace& freeSpace);

}  // namespace vantry

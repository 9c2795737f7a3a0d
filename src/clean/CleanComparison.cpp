/*
 * Tests an amount against three independent conditions and appends a comparison for each one met,
 * so the result holds none to three.
 */
#include "clean/CleanComparison.h"

#include <algorithm>
#include <cmath>

namespace vantry::CleanComparisonPicker {

std::vector<CleanComparison> comparisons(std::int64_t freedBytes, const CleanComparisonContext& context) {
    std::vector<CleanComparison> result;
    const std::int64_t b = freedBytes;
    if (b < minimumBytes) return result;
    if (context.pendingUpdateBytes && *context.pendingUpdateBytes >= 1 && b >= *context.pendingUpdateBytes) {
        result.push_back({CleanComparison::FitsPendingUpdate{}});
    }
    const std::int64_t c = context.diskCapacityBytes;
    // b × 100 ≥ c, without overflowing for huge amounts.
    if (c >= 1 && static_cast<long double>(b) * 100 >= static_cast<long double>(c)) {
        // The test above ensures at least 1 here: 8 GB of 500 GB is 1.6 and shows as 2. The cap
        // comes before the cast to int, for amounts larger than the disk.
        const double percent = std::round(static_cast<double>(b) / static_cast<double>(c) * 100.0);
        result.push_back({CleanComparison::PercentOfThisMac{static_cast<int>(std::min<double>(percent, maximumPercent))}});
    }
    // Starts at 350,000,000 bytes; the division drops any part of a photo.
    if (b >= bytesPerPhoto * 100) result.push_back({CleanComparison::Photos{b / bytesPerPhoto}});
    return result;
}

}  // namespace vantry::CleanComparisonPicker

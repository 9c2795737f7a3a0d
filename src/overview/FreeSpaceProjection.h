#pragma once

#include "base/Dates.h"
#include "model/StorageSample.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantry {

// When the startup volume's free space, falling along a least-squares line
// through the last 90 days of daily samples, reaches a reserve floor (10 % of
// the capacity, at most 25 GiB). Only a recent, clearly falling, well-fitting
// history answers; anything else gives no projection.
struct FreeSpaceProjection {
    Date measuredAt{};
    double daysRemaining = 0;
    double pessimisticDays = 0;            // the rate made steeper by one standard error
    std::optional<double> optimisticDays;  // shallower by one; none when not falling or beyond 120 days
    double bytesPerDay = 0;                // negative while free space shrinks
    std::int64_t floorBytes = 0;
    double fitQuality = 0;                 // r², 0 to 1
    int sampleCount = 0;
    double observedDays = 0;

    struct Line {
        double slope = 0;      // bytes per day
        double intercept = 0;  // bytes at the origin
        double rSquared = 0;
        double slopeError = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // Samples in any order; nothing without 7 samples over at least 6 days
    // inside the window, the newest at most 7 days old, a falling slope with
    // r² ≥ 0.7, and at most 120 days (and 3 × the observed span) to go.
    static std::optional<FreeSpaceProjection> project(std::vector<StorageSample> samples, std::int64_t capacityBytes,
                                                      Date now);
    // Ordinary least squares over days from `origin`; nothing with fewer than
    // 3 samples, all at one moment, or free space that never changed.
    static std::optional<Line> fitLine(const std::vector<StorageSample>& sortedSamples, Date origin);

    friend bool operator==(const FreeSpaceProjection&, const FreeSpaceProjection&) = default;
};

}  // namespace vantry

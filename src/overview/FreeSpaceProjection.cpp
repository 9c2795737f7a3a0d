/*
 * Estimates how many days remain until free space reaches the reserve floor. `project` filters and
 * sorts the samples, rejects histories that are too short, sparse or stale, has `fitLine` fit a
 * line with the oldest kept sample as day 0, and extends that line from now to the floor. The
 * fit's slope error then gives the faster and slower estimates.
 */
#include "overview/FreeSpaceProjection.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kDay = 86'400;
constexpr double kWindowSeconds = 7'776'000;  // 90 days
constexpr std::size_t kMinimumSamples = 7;
constexpr double kMinimumObservedDays = 6.0;
constexpr double kStalestNewestDays = 7.0;
constexpr double kMinimumFit = 0.7;
constexpr double kHorizonDays = 120;
constexpr std::int64_t kFloorCap = 26'843'545'600;  // 25 GiB

double secondsBetween(Date from, Date to) { return std::chrono::duration<double>(to - from).count(); }

}  // namespace

std::optional<FreeSpaceProjection::Line> FreeSpaceProjection::fitLine(const std::vector<StorageSample>& samples,
                                                                      Date origin) {
    const std::size_t n = samples.size();
    // Two points fit any line exactly; a third is needed for the division by n - 2 below.
    if (n < 3) return std::nullopt;
    double meanX = 0, meanY = 0;
    for (const auto& sample : samples) {
        meanX += secondsBetween(origin, sample.at) / kDay;
        meanY += static_cast<double>(sample.freeBytes);
    }
    meanX /= static_cast<double>(n);
    meanY /= static_cast<double>(n);
    double sxx = 0, sxy = 0, syy = 0;
    for (const auto& sample : samples) {
        const double dx = secondsBetween(origin, sample.at) / kDay - meanX;
        const double dy = static_cast<double>(sample.freeBytes) - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // Both sums are divisors below. Written as a negated comparison so that NaN is rejected too.
    if (!(sxx > 0) || !(syy > 0)) return std::nullopt;
    Line line;
    line.slope = sxy / sxx;
    line.intercept = meanY - line.slope * meanX;
    // Rounding can push the ratio slightly above 1, and the residual below slightly under 0, where
    // the square root would fail; both are clamped.
    line.rSquared = std::min(sxy * sxy / (sxx * syy), 1.0);
    const double residual = std::max(syy - sxy * line.slope, 0.0);
    line.slopeError = std::sqrt(residual / static_cast<double>(n - 2) / sxx);
    return line;
}

std::optional<FreeSpaceProjection> FreeSpaceProjection::project(std::vector<StorageSample> samples,
                                                                std::int64_t capacityBytes, Date now) {
    if (capacityBytes < 1) return std::nullopt;
    std::erase_if(samples, [&](const StorageSample& sample) {
        const double age = secondsBetween(sample.at, now);
        // Samples dated after `now` are dropped as well.
        return age < 0 || age > kWindowSeconds;
    });
    // From here on the first sample is the oldest and the last the newest, which the span and
    // staleness checks rely on.
    sortedByDate(samples);
    if (samples.size() < kMinimumSamples) return std::nullopt;
    const Date origin = samples.front().at;
    const double observedDays = secondsBetween(origin, samples.back().at) / kDay;
    if (observedDays < kMinimumObservedDays) return std::nullopt;
    if (secondsBetween(samples.back().at, now) / kDay > kStalestNewestDays) return std::nullopt;
    auto line = fitLine(samples, origin);
    if (!line || !(line->slope < 0) || !(line->rSquared >= kMinimumFit)) return std::nullopt;

    // A capacity of 100 GB gives a floor of 10 GB; at 500 GB a tenth would be 50 GB, so the cap
    // applies.
    const std::int64_t floor = std::min<std::int64_t>(capacityBytes / 10, kFloorCap);
    // Starts from the line's value at `now`, not the newest sample, so one unusual reading shifts
    // the result less.
    const double predicted = line->intercept + line->slope * secondsBetween(origin, now) / kDay;
    const double remaining = std::max(predicted - static_cast<double>(floor), 0.0);
    // With 40 GB predicted, a 10 GB floor and a slope of -1 GB a day, 30 days remain; that is
    // accepted only if the samples span at least 10 days. At or below the floor the answer is 0.
    const double days = remaining / -line->slope;
    if (!(days <= kHorizonDays) || !(days <= 3 * observedDays)) return std::nullopt;

    FreeSpaceProjection projection;
    projection.measuredAt = now;
    projection.daysRemaining = days;
    // Continuing that example with a slope error of 0.2 GB a day: 30 / 1.2 gives 25 days here, and
    // 30 / 0.8 gives 37.5 for the optimistic figure.
    projection.pessimisticDays = remaining / -(line->slope - line->slopeError);
    const double shallower = line->slope + line->slopeError;
    if (shallower < 0) {
        const double optimistic = remaining / -shallower;
        if (optimistic <= kHorizonDays) projection.optimisticDays = optimistic;
    }
    projection.bytesPerDay = line->slope;
    projection.floorBytes = floor;
    projection.fitQuality = line->rSquared;
    projection.sampleCount = static_cast<int>(samples.size());
    projection.observedDays = observedDays;
    return projection;
}

}  // namespace vantry

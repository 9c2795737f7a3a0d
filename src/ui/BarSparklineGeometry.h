#pragma once

#include <optional>
#include <vector>

namespace vantry {

// The numbers behind a bar sparkline: the value drawn at full height, the
// history reduced to a number of bars by bucket means, each bar's height and
// where the dashed reference rule sits. Pure.
struct BarSparklineGeometry {
    static constexpr double kMinimumBarHeight = 2;
    static constexpr double kBarSpacing = 2;
    static constexpr double kScaleFloor = 0.0001;

    // `maxValue` as given when present; else the largest value (1 for none),
    // raised to 0.0001 when it is not above that (a NaN included).
    static double scale(const std::vector<double>& values, std::optional<double> maxValue);

    // Nothing for `bars` below 1; `bars` zeros for no values; the values
    // unchanged when there are no more of them than bars; else the mean of
    // each of `bars` consecutive buckets.
    static std::vector<double> bucketMeans(const std::vector<double>& values, int bars);

    // value / scale clamped to 0…1, times the height, never below 2 (NaN
    // gives 2).
    static double barHeight(double value, double scale, double height);

    // The rule's height above the bottom edge, when one is drawn: the scale
    // and the reference above 0 and the reference not above the scale.
    static std::optional<double> referenceHeight(std::optional<double> reference, double scale, double height);
};

}  // namespace vantry

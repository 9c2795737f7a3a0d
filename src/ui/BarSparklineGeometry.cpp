#include "ui/BarSparklineGeometry.h"

#include <algorithm>
#include <cmath>

namespace vantry {

double BarSparklineGeometry::scale(const std::vector<double>& values, std::optional<double> maxValue) {
    if (maxValue) return *maxValue;
    double largest = values.empty() ? 1 : values.front();
    for (double value : values) largest = std::max(largest, value);
    // `!(x > floor)` also catches NaN.
    return !(largest > kScaleFloor) ? kScaleFloor : largest;
}

std::vector<double> BarSparklineGeometry::bucketMeans(const std::vector<double>& values, int bars) {
    if (bars < 1) return {};
    const auto n = static_cast<long>(values.size());
    if (bars >= n) return n == 0 ? std::vector<double>(static_cast<std::size_t>(bars), 0.0) : values;
    std::vector<double> means;
    means.reserve(static_cast<std::size_t>(bars));
    const double step = static_cast<double>(n) / bars;
    for (int i = 0; i < bars; ++i) {
        const long start = static_cast<long>(step * i);
        const long end = std::min(std::max(static_cast<long>(step * (i + 1)), start + 1), n);
        const long first = std::min(start, n - 1);
        double sum = 0;
        for (long at = first; at < end; ++at) sum += values[static_cast<std::size_t>(at)];
        means.push_back(end > first ? sum / static_cast<double>(end - first) : 0.0);
    }
    return means;
}

double BarSparklineGeometry::barHeight(double value, double scale, double height) {
    const double fraction = value / scale;
    if (std::isnan(fraction)) return kMinimumBarHeight;
    return std::max(std::clamp(fraction, 0.0, 1.0) * height, kMinimumBarHeight);
}

std::optional<double> BarSparklineGeometry::referenceHeight(std::optional<double> reference, double scale,
                                                            double height) {
    if (!reference || !(scale > 0) || !(*reference > 0) || *reference > scale) return std::nullopt;
    return *reference / scale * height;
}

}  // namespace vantry

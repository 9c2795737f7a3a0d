#include "overview/WidgetSegmentsLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantry {

namespace {

double positive(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

}  // namespace

WidgetSegmentsLayout WidgetSegmentsLayout::of(const std::vector<std::string>& ids, const std::vector<double>& shares,
                                              double remainder, const std::optional<std::string>& hovered,
                                              double width) {
    WidgetSegmentsLayout layout;
    const std::size_t count = std::min(ids.size(), shares.size());
    const double tail = positive(remainder);
    const std::size_t children = count + (tail > 0 ? 1 : 0);
    if (children == 0) return layout;

    const double gaps = kGap * static_cast<double>(children - 1);
    const double available = std::max((std::isfinite(width) ? width : 0) - 2 * kPadding - gaps, 1.0);
    double total = tail;
    for (std::size_t i = 0; i < count; ++i) total += positive(shares[i]);

    std::vector<double> weights(count);
    for (std::size_t i = 0; i < count; ++i) {
        weights[i] = hovered && *hovered == ids[i] ? 1.7 * std::max(total, 0.0001) : positive(shares[i]);
    }
    const double weightTotal = std::max(std::accumulate(weights.begin(), weights.end(), 0.0) + tail, 0.0001);

    // Every child's width by weight, the segments at least the minimum; the
    // tail is the last child.
    std::vector<double> widths(children);
    for (std::size_t i = 0; i < count; ++i) widths[i] = std::max(available * weights[i] / weightTotal, kMinimum);
    if (tail > 0) widths[count] = std::max(available * tail / weightTotal, 0.0);

    // What the minimums added beyond the room comes out of the widest child,
    // then the next widest, never taking one below its own floor.
    double excess = std::accumulate(widths.begin(), widths.end(), 0.0) - available;
    auto floorOf = [&](std::size_t i) { return i < count ? kMinimum : 0.0; };
    while (excess > 1e-9) {
        std::size_t widest = children;
        for (std::size_t i = 0; i < children; ++i) {
            if (widths[i] - floorOf(i) > 1e-9 && (widest == children || widths[i] > widths[widest])) widest = i;
        }
        if (widest == children) break;
        const double taken = std::min(excess, widths[widest] - floorOf(widest));
        widths[widest] -= taken;
        excess -= taken;
    }
    // Too many segments for the room even at the minimum: all of them alike.
    if (excess > 1e-9) {
        const double each = available / static_cast<double>(count);
        for (std::size_t i = 0; i < count; ++i) widths[i] = each;
        if (tail > 0) widths[count] = 0;
    }

    layout.widths.assign(widths.begin(), widths.begin() + static_cast<long>(count));
    layout.remainder = tail > 0 ? widths[count] : 0;
    return layout;
}

}  // namespace vantry

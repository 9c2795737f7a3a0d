#include "ui/BarGeometry.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace BarGeometry {

namespace {

constexpr double kLeastTotal = 0.0001;
constexpr double kProposedFloor = 7;
constexpr double kSegmentRadius = 7;

// A weight or share that counts: finite and above 0, else 0.
double positive(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

}  // namespace

double totalWeight(const std::vector<CapacitySegment>& segments) {
    double total = 0;
    for (const CapacitySegment& segment : segments) total += positive(segment.weight);
    return total <= kLeastTotal ? kLeastTotal : total;
}

double usableWidth(double offered, const CapacitySettings& settings, std::size_t count) {
    const double gaps = count > 0 ? settings.gap * static_cast<double>(count - 1) : 0;
    const double usable = offered - 2 * settings.inset - gaps;
    return usable <= 1 ? 1 : usable;
}

double segmentFloor(CapacitySegment::Style style, double minimumSegment) {
    if (style == CapacitySegment::Style::proposed && minimumSegment <= kProposedFloor) return kProposedFloor;
    return minimumSegment;
}

std::vector<double> capacityWidths(const std::vector<CapacitySegment>& segments, double offered,
                                   const CapacitySettings& settings) {
    const double usable = usableWidth(offered, settings, segments.size());
    const double total = totalWeight(segments);
    std::vector<double> shares(segments.size(), 0);
    std::vector<double> floors(segments.size(), 0);
    std::vector<bool> floored(segments.size(), false);
    double sum = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (positive(segments[i].weight) == 0) continue;
        shares[i] = usable * segments[i].weight / total;
        floors[i] = segmentFloor(segments[i].style, settings.minimumSegment);
        floored[i] = shares[i] < floors[i];
        sum += std::max(shares[i], floors[i]);
    }
    // The floors would push the row past its end: shrink the segments above
    // their floors by one factor, pinning each that would fall under its floor.
    double factor = 1;
    if (sum > usable) {
        while (true) {
            double room = usable;
            double free = 0;
            for (std::size_t i = 0; i < segments.size(); ++i) {
                if (floored[i])
                    room -= floors[i];
                else
                    free += shares[i];
            }
            factor = free > 0 ? std::max(room, 0.0) / free : 0;
            bool pinned = false;
            for (std::size_t i = 0; i < segments.size(); ++i) {
                if (!floored[i] && shares[i] > 0 && shares[i] * factor < floors[i]) {
                    floored[i] = true;
                    pinned = true;
                }
            }
            if (!pinned) break;
        }
    }
    std::vector<double> widths(segments.size(), 0);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (positive(segments[i].weight) == 0) continue;
        widths[i] = floored[i] ? floors[i] : std::max(shares[i] * factor, floors[i]);
    }
    return widths;
}

double segmentRadius(const CapacitySettings& settings) {
    return settings.gap > 0 || settings.inset > 0 ? kSegmentRadius : 0;
}

bool drawsTrack(std::optional<bool> showsTrack, double gap) {
    return showsTrack.value_or(gap == 0);
}

double rowHeight(const CapacitySettings& settings) {
    return std::max(settings.height - 2 * settings.inset, 0.0);
}

std::vector<double> compositionWidths(const std::vector<double>& shares, double total, double gap) {
    std::vector<double> widths(shares.size(), 0);
    if (shares.empty()) return widths;
    double sum = 0;
    for (double share : shares) sum += positive(share);
    if (!(sum > 0)) return widths;
    const double space = std::max(total - gap * static_cast<double>(shares.size() - 1), 0.0);
    for (std::size_t i = 0; i < shares.size(); ++i) widths[i] = space * positive(shares[i]) / sum;
    return widths;
}

}  // namespace BarGeometry

}  // namespace vantry

#include "ui/MetricInstrument.h"

#include <algorithm>

namespace vantry {

bool MetricInstrument::hasReading() const {
    struct Visitor {
        bool operator()(const Level& level) const { return !level.points.empty(); }
        bool operator()(const Rate& rate) const { return !rate.samples.empty(); }
        bool operator()(const Duplex& duplex) const { return !duplex.up.empty() || !duplex.down.empty(); }
        bool operator()(const Composition& composition) const { return !composition.shares.empty(); }
        bool operator()(const Range&) const { return true; }
        bool operator()(const Rings& rings) const { return !rings.rings.empty(); }
        bool operator()(const Gauge&) const { return true; }
        bool operator()(const Timeline& timeline) const { return !timeline.entries.empty(); }
        bool operator()(const Progress&) const { return true; }
        bool operator()(const Matrix& matrix) const { return matrix.total > 0; }
        bool operator()(const Standing& standing) const { return standing.of > 1 && standing.position > 0; }
        bool operator()(const Unread&) const { return false; }
    };
    return std::visit(Visitor{}, kind);
}

std::vector<double> MetricInstrument::normalized(const std::vector<double>& values, double ceiling) {
    if (values.empty()) return {};
    const double scale = ceiling > 0 ? ceiling : *std::max_element(values.begin(), values.end());
    std::vector<double> result(values.size(), 0);
    if (!(scale > 0)) return result;
    std::transform(values.begin(), values.end(), result.begin(),
                   [scale](double value) { return std::clamp(value / scale, 0.0, 1.0); });
    return result;
}

}  // namespace vantry

#include "overview/MetricInstrument.h"

#include <algorithm>

namespace vantry {

namespace {
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
}  // namespace

bool MetricInstrument::hasReading() const {
    return std::visit(
        Overloaded{[](const Level& level) { return !level.points.empty(); },
                   [](const Rate& rate) { return !rate.samples.empty(); },
                   [](const Duplex& duplex) { return !duplex.up.empty() || !duplex.down.empty(); },
                   [](const Composition& composition) { return !composition.shares.empty(); },
                   [](const Range&) { return true; }, [](const Gauge&) { return true; },
                   [](const Timeline& timeline) { return !timeline.cells.empty(); },
                   [](const Progress&) { return true; }, [](const Matrix& matrix) { return matrix.total > 0; },
                   [](const Standing& standing) { return standing.of > 1 && standing.position > 0; },
                   [](const Unread&) { return false; }},
        value);
}

double MetricInstrument::defaultHeight() const {
    return std::visit(Overloaded{[](const Level&) { return 26.0; }, [](const Rate&) { return 26.0; },
                                 [](const Duplex&) { return 26.0; }, [](const Composition&) { return 16.0; },
                                 [](const Range&) { return 30.0; }, [](const Gauge&) { return 22.0; },
                                 [](const Timeline&) { return 20.0; }, [](const Progress&) { return 8.0; },
                                 [](const Matrix&) { return 14.0; }, [](const Standing&) { return 12.0; },
                                 [](const Unread&) { return 0.0; }},
                      value);
}

std::vector<double> MetricInstrument::normalized(const std::vector<double>& values, double ceiling) {
    if (values.empty()) return {};
    const double scale = ceiling > 0 ? ceiling : *std::max_element(values.begin(), values.end());
    std::vector<double> result(values.size(), 0.0);
    if (!(scale > 0)) return result;
    std::transform(values.begin(), values.end(), result.begin(),
                   [scale](double value) { return std::clamp(value / scale, 0.0, 1.0); });
    return result;
}

}  // namespace vantry

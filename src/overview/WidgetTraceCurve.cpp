#include "overview/WidgetTraceCurve.h"

#include "overview/WidgetInstrumentGeometry.h"

namespace vantry {

WidgetTraceCurve WidgetTraceCurve::of(const std::vector<double>& samples, double width, double height) {
    WidgetTraceCurve curve;
    if (samples.size() < 2) return curve;
    const double step = width / static_cast<double>(samples.size() - 1);
    auto point = [&](std::size_t i) {
        return Point{step * static_cast<double>(i), height * (1 - clampedFraction(samples[i]))};
    };
    curve.start = point(0);
    Point previous = curve.start;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const Point next = point(i);
        curve.segments.push_back({{previous.x + step / 2, previous.y}, {next.x - step / 2, next.y}, next});
        previous = next;
    }
    return curve;
}

}  // namespace vantry

#include "running/TileInstruments.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

double scaleOf(const std::vector<double>& points) {
    double largest = 0;
    for (double value : points) {
        if (value > largest) largest = value;
    }
    return largest > 0.0001 ? largest : 0.0001;
}

}  // namespace

std::array<bool, 12> nanoSinceCells(double hoursAgo) {
    std::array<bool, 12> cells{};
    const double x = hoursAgo * 0.25;
    const long lit = x > 0 ? std::lround(std::min(x, 12.0)) : 0;
    for (int i = 0; i < 12; ++i) cells[i] = i >= 12 - lit;
    return cells;
}

std::array<bool, 12> nanoAwakeCells(const std::vector<double>& hours) {
    std::array<bool, 12> cells{};
    for (std::size_t i = 0; i < 12; ++i) {
        double level = 0;
        if (2 * i < hours.size()) {
            level = 2 * i + 1 < hours.size() ? std::max(hours[2 * i], hours[2 * i + 1]) : std::max(hours[2 * i], 0.0);
        }
        cells[i] = level >= 0.05;
    }
    return cells;
}

std::array<bool, 48> sinceTrackBars(double hoursAgo) {
    std::array<bool, 48> bars{};
    const long lit = hoursAgo > 0 ? std::lround(std::min(hoursAgo, 48.0)) : 0;
    for (int i = 0; i < 48; ++i) bars[i] = i >= 48 - lit;
    return bars;
}

std::array<bool, 24> awakeStripBars(const std::vector<double>& hours) {
    std::array<bool, 24> bars{};
    for (std::size_t i = 0; i < 24 && i < hours.size(); ++i) bars[i] = hours[i] >= 0.05;
    return bars;
}

std::vector<ChartPoint> nanoSparkPoints(const std::vector<double>& points, double width, double height) {
    const std::vector<double> values = points.size() < 2 ? std::vector<double>(9, 0.0) : points;
    const double scale = scaleOf(values);
    const double step = width / static_cast<double>(values.size() - 1);
    std::vector<ChartPoint> out;
    out.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        out.push_back({step * static_cast<double>(i), (height - 1.5) - (height - 4) * (values[i] / scale)});
    }
    return out;
}

std::vector<ChartPoint> tileSparklinePoints(const std::vector<double>& points, double width, double height) {
    if (points.size() < 2) return {};
    const double scale = scaleOf(points);
    std::vector<ChartPoint> out;
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        out.push_back({static_cast<double>(i) * width / static_cast<double>(points.size() - 1),
                       (height - 2) - (height - 5) * points[i] / scale});
    }
    return out;
}

}  // namespace vantry

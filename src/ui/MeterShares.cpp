#include "ui/MeterShares.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

double number(double value) { return std::isnan(value) ? 0 : value; }

}  // namespace

double MeterShares::filled(double fraction) { return std::clamp(number(fraction), 0.0, 1.0); }

std::int64_t MeterShares::spokenPercent(double fraction) {
    const double share = number(fraction);
    if (share >= 1) return 100;
    return std::llround(std::max(share, 0.0) * 100);
}

double MeterShares::total(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += number(value);
    return std::max(sum, 0.0001);
}

std::vector<std::size_t> MeterShares::shown(const std::vector<double>& values) {
    const double whole = total(values);
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double value = number(values[i]);
        if (value > 0 && value / whole >= 0.005) indices.push_back(i);
    }
    return indices;
}

std::vector<MeterShares::Span> MeterShares::spans(const std::vector<double>& values, double width, double gap) {
    const std::vector<std::size_t> drawn = shown(values);
    double sum = 0;
    for (std::size_t index : drawn) sum += values[index];
    sum = std::max(sum, 0.0001);
    const double gaps = drawn.size() > 1 ? gap * static_cast<double>(drawn.size() - 1) : 0;
    const double room = std::max(width - gaps, 0.0);
    std::vector<Span> result;
    double x = 0;
    for (std::size_t index : drawn) {
        const double segment = room * values[index] / sum;
        result.push_back({index, x, segment});
        x += segment + gap;
    }
    return result;
}

std::int64_t MeterShares::segmentPercent(double value, double total) { return std::llround(number(value) / total * 100); }

}  // namespace vantry

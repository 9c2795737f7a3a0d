#include "monitoring/MemorySampler.h"

#include "platform/MemoryCounters.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace vantry {

MemoryFloors memoryFloors(double totalGB) {
    double extra = std::max(totalGB - 16.0, 0.0);
    return MemoryFloors{1.5 + 0.05 * extra, 3.0 + 0.1 * extra};
}

Snapshot readMemorySnapshotCounters(std::string_view root) {
    MemoryCounters counters = readMemoryCounters(root);
    Snapshot snapshot;
    snapshot.totalGB = counters.total;
    snapshot.freeGB = counters.free;
    snapshot.appGB = counters.app;
    snapshot.wiredGB = counters.wired;
    snapshot.compressedGB = counters.compressed;
    snapshot.cachedGB = counters.cached;
    snapshot.swapUsedGB = counters.swapUsed;
    return snapshot;
}

Health memoryHealth(const Snapshot& reading, MemoryPressureLevel kernelLevel) {
    if (!(reading.totalGB > 0)) return Health::unknown;
    MemoryFloors floors = memoryFloors(reading.totalGB);
    Health raw = Health::flowing;
    if (reading.freeGB < floors.clogGB)
        raw = Health::clogged;
    else if (reading.freeGB < floors.backupGB)
        raw = Health::backingUp;
    else if (0.3 * reading.totalGB < reading.compressedGB)
        raw = Health::backingUp;

    Health floor = Health::flowing;
    if (kernelLevel == MemoryPressureLevel::warn) floor = Health::backingUp;
    if (kernelLevel == MemoryPressureLevel::critical) floor = Health::clogged;
    return std::max(raw, floor);  // flowing < backingUp < clogged
}

MemoryPressureLevel snapshotPressureLevel(Health health, MemoryPressureLevel kernelLevel) {
    if (kernelLevel != MemoryPressureLevel::unknown) return kernelLevel;
    switch (health) {
        case Health::flowing: return MemoryPressureLevel::normal;
        case Health::backingUp: return MemoryPressureLevel::warn;
        case Health::clogged: return MemoryPressureLevel::critical;
        case Health::unknown: return MemoryPressureLevel::unknown;
    }
    return MemoryPressureLevel::unknown;
}

std::optional<Prediction> predictClog(const std::vector<TrendPoint>& trend, double freeGB, double totalGB) {
    MemoryFloors floors = memoryFloors(totalGB);
    if (!(floors.clogGB < freeGB && freeGB < floors.backupGB)) return std::nullopt;

    std::size_t n = std::min<std::size_t>(trend.size(), 20);
    if (n < 8) return std::nullopt;
    auto first = trend.end() - static_cast<std::ptrdiff_t>(n);
    std::size_t half = n / 2;
    double early = 0, late = 0;
    for (std::size_t i = 0; i < n; ++i) (i < half ? early : late) += first[static_cast<std::ptrdiff_t>(i)].free;
    early /= static_cast<double>(half);
    late /= static_cast<double>(n - half);

    double spanMinutes = std::chrono::duration<double>(trend.back().t - first->t).count() / 60.0;
    if (!(spanMinutes > 0.1)) return std::nullopt;
    double slope = (late - early) / spanMinutes;
    if (!(slope < -0.25)) return std::nullopt;
    double drop = -slope;
    double minutes = (freeGB - floors.clogGB) / drop;
    if (!(minutes <= 5.0)) return std::nullopt;
    return Prediction{minutes, drop};
}

std::vector<TrendPoint> loadTrend(const PreferenceDomain& defaults) {
    auto value = defaults.object(kTrendKey);
    if (!value || !value->isData()) return {};
    const auto& data = *value->asData();
    try {
        auto json = nlohmann::json::parse(data.begin(), data.end());
        if (!json.is_array()) return {};
        return json.get<std::vector<TrendPoint>>();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

void saveTrend(const std::vector<TrendPoint>& trend, PreferenceDomain& defaults) {
    if (trend.empty()) return;
    auto begin = trend.size() > kTrendCapacity ? trend.end() - kTrendCapacity : trend.begin();
    std::string text;
    try {
        text = nlohmann::json(std::vector<TrendPoint>(begin, trend.end())).dump();
    } catch (const nlohmann::json::exception&) {
        return;
    }
    defaults.set(kTrendKey, PropertyValue(PropertyValue::Data(text.begin(), text.end())));
}

}  // namespace vantry

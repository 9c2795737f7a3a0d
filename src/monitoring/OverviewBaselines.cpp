#include "monitoring/OverviewBaselines.h"

#include "model/InternetDateTime.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "system/CalendarMath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace vantry::OverviewBaselines {

namespace {

std::mutex& recordingLock() {
    static std::mutex lock;
    return lock;
}

// The table's own coding: internet date-times, unlike the reference-date
// seconds of a single BaselineDay's.
std::optional<Table> decode(const PropertyValue::Data& data, std::string& failure) {
    auto json = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    if (json.is_discarded()) {
        failure = "the stored value is not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        failure = "the stored value is not an object of readings";
        return std::nullopt;
    }
    Table table;
    for (const auto& [id, days] : json.items()) {
        if (!days.is_array()) {
            failure = "the days of " + id + " are not a list";
            return std::nullopt;
        }
        auto& row = table[id];
        for (const auto& day : days) {
            const auto at = day.is_object() ? day.find("at") : day.end();
            const auto concern = day.is_object() ? day.find("concern") : day.end();
            if (at == day.end() || concern == day.end() || !at->is_string() || !concern->is_number()) {
                failure = "a day of " + id + " lacks its date or concern";
                return std::nullopt;
            }
            auto date = parseInternetDateTime(at->get<std::string>());
            if (!date) {
                failure = "a day of " + id + " has no internet date-time";
                return std::nullopt;
            }
            row.push_back(BaselineDay{*date, concern->get<double>()});
        }
        std::stable_sort(row.begin(), row.end(), [](const BaselineDay& a, const BaselineDay& b) { return a.at < b.at; });
    }
    return table;
}

}  // namespace

Table load(PreferenceDomain& defaults) {
    auto stored = defaults.object(kKey);
    if (!stored) return {};
    std::string failure = "the stored value is not data";
    if (const auto* data = stored->asData()) {
        if (auto table = decode(*data, failure)) return *table;
    }
    processLog().error("overview baselines failed to decode: {}", pub(failure));
    if (!defaults.hasObject(kBackupKey)) {
        defaults.set(kBackupKey, *stored);
        processLog().error("overview baselines preserved under {}", pub(kBackupKey));
    }
    return {};
}

void save(const Table& table, PreferenceDomain& defaults) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [id, days] : table) {
        if (days.empty()) continue;
        auto first = days.size() > kDayLimit ? days.end() - static_cast<std::ptrdiff_t>(kDayLimit) : days.begin();
        auto& row = json[id] = nlohmann::json::array();
        for (auto day = first; day != days.end(); ++day)
            row.push_back({{"at", formatInternetDateTime(day->at)}, {"concern", day->concern}});
    }
    std::string text;
    try {
        text = json.dump();
    } catch (const nlohmann::json::exception& error) {
        processLog().error("overview baselines failed to encode: {}", pub(error.what()));
        return;
    }
    defaults.set(kKey, PropertyValue::Data(text.begin(), text.end()));
}

Table record(const std::map<std::string, double>& readings, Date now, PreferenceDomain& defaults,
             const icu::Calendar& calendar) {
    std::lock_guard serial(recordingLock());
    // Stored dates keep whole seconds: the table handed on is the one a reload gives.
    now = std::chrono::floor<std::chrono::seconds>(now);
    Table table = load(defaults);
    bool changed = false;
    for (const auto& [id, concern] : readings) {
        auto& days = table[id];
        if (!days.empty()) {
            const Date last = days.back().at;
            const double gap = std::chrono::duration<double>(now - last).count();
            if (gap < kRecordGapSeconds && isSameDay(now, last, calendar)) continue;
        }
        const double clamped = std::isnan(concern) ? 0.0 : std::clamp(concern, 0.0, 1.0);
        days = appendingDaily(BaselineDay{now, clamped}, std::move(days), kDayLimit, calendar);
        changed = true;
    }
    std::erase_if(table, [](const auto& entry) { return entry.second.empty(); });
    if (changed) {
        save(table, defaults);
        processLog().debug("overview baselines: {} rows recorded, {} held", readings.size(), table.size());
    }
    return table;
}

std::map<std::string, double> todaysConcerns(const VitalsSnapshot& vitals, const Snapshot& memory) {
    std::map<std::string, double> concerns;
    if (vitals.diskTotalGB > 0) concerns["storage"] = 1 - vitals.diskFreeGB / vitals.diskTotalGB;
    if (memory.totalGB > 0) {
        double speed = memory.swapUsedGB > 0 ? 0.35 : 0.15;
        if (memory.pressureLevel == MemoryPressureLevel::warn) speed = 0.65;
        if (memory.pressureLevel == MemoryPressureLevel::critical) speed = 0.9;
        concerns["speed"] = speed;
    }
    if (vitals.battery) concerns["battery"] = 1 - vitals.battery->percent / 100;
    return concerns;
}

}  // namespace vantry::OverviewBaselines

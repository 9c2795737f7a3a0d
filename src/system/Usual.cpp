#include "system/Usual.h"

#include "system/CalendarMath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vantry {

void to_json(nlohmann::json& json, const BaselineDay& day) {
    json = nlohmann::json{{"at", secondsSinceReferenceDate(day.at)}, {"concern", day.concern}};
}

void from_json(const nlohmann::json& json, BaselineDay& day) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a baseline day is an object", &json);
    const auto& at = json.at("at");
    const auto& concern = json.at("concern");
    if (!at.is_number() || !concern.is_number())
        throw nlohmann::json::type_error::create(302, "a baseline day holds numbers", &json);
    day = BaselineDay{dateFromReferenceSeconds(at.get<double>()), concern.get<double>()};
}

namespace Usual {

namespace {

std::vector<double> sortedConcerns(const std::vector<BaselineDay>& days) {
    std::vector<double> values;
    values.reserve(days.size());
    for (const auto& day : days) values.push_back(day.concern);
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace

std::vector<BaselineDay> recentDays(const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar) {
    auto start = startOfDay(now, calendar);
    if (!start) return days;
    auto from = addingToDate(*start, UCAL_DATE, -(kWindowDays - 1), calendar);
    auto to = addingToDate(*start, UCAL_DATE, 1, calendar);
    if (!from || !to) return days;
    std::vector<BaselineDay> kept;
    for (const auto& day : days)
        if (*from <= day.at && day.at < *to) kept.push_back(day);
    return kept;
}

double percentile(const std::vector<double>& ascending, double p) {
    auto n = ascending.size();
    if (n == 0) return 0;
    if (n == 1) return ascending[0];
    double position = std::clamp(p, 0.0, 1.0) * static_cast<double>(n - 1);
    auto index = static_cast<std::size_t>(std::floor(position));
    if (index >= n - 1) return ascending[n - 1];
    return ascending[index] + (position - static_cast<double>(index)) * (ascending[index + 1] - ascending[index]);
}

std::optional<std::pair<double, double>> quartiles(const std::vector<BaselineDay>& days, Date now,
                                                    const icu::Calendar& calendar) {
    auto recent = recentDays(days, now, calendar);
    if (recent.size() < kMinimumDays) return std::nullopt;
    auto values = sortedConcerns(recent);
    return std::make_pair(percentile(values, 0.25), percentile(values, 0.75));
}

std::optional<double> median(const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar) {
    auto recent = recentDays(days, now, calendar);
    if (recent.size() < kMinimumDays) return std::nullopt;
    return percentile(sortedConcerns(recent), 0.5);
}

Standing standing(double concern, const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar) {
    auto band = quartiles(days, now, calendar);
    if (!band) return Standing::learning(static_cast<int>(recentDays(days, now, calendar).size()));
    if (concern < band->first) return Standing::better();
    if (concern > band->second) return Standing::worse();
    return Standing::usual();
}

}  // namespace Usual

}  // namespace vantry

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

Window window(Date now, const icu::Calendar& calendar) {
    auto start = startOfDay(now, calendar);
    if (!start) return {};
    auto from = addingToDate(*start, UCAL_DATE, -(kWindowDays - 1), calendar);
    auto to = addingToDate(*start, UCAL_DATE, 1, calendar);
    if (!from || !to) return {};
    return {std::make_pair(*from, *to)};
}

std::vector<BaselineDay> recentDays(const std::vector<BaselineDay>& days, const Window& window) {
    if (!window.bounds) return days;
    const auto& [from, to] = *window.bounds;
    std::vector<BaselineDay> kept;
    for (const auto& day : days)
        if (from <= day.at && day.at < to) kept.push_back(day);
    return kept;
}

std::vector<BaselineDay> recentDays(const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar) {
    return recentDays(days, window(now, calendar));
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

Band band(const std::vector<BaselineDay>& days, const Window& window) {
    const auto recent = recentDays(days, window);
    Band result;
    result.days = static_cast<int>(recent.size());
    if (recent.size() < kMinimumDays) return result;
    const auto values = sortedConcerns(recent);
    result.quartiles = std::make_pair(percentile(values, 0.25), percentile(values, 0.75));
    result.median = percentile(values, 0.5);
    return result;
}

std::optional<std::pair<double, double>> quartiles(const std::vector<BaselineDay>& days, Date now,
                                                    const icu::Calendar& calendar) {
    return band(days, window(now, calendar)).quartiles;
}

std::optional<double> median(const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar) {
    return band(days, window(now, calendar)).median;
}

Standing standing(double concern, const Band& band) {
    if (!band.quartiles) return Standing::learning(band.days);
    if (concern < band.quartiles->first) return Standing::better();
    if (concern > band.quartiles->second) return Standing::worse();
    return Standing::usual();
}

Standing standing(double concern, const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar) {
    return standing(concern, band(days, window(now, calendar)));
}

}  // namespace Usual

}  // namespace vantry

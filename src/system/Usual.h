#pragma once

#include "base/Dates.h"
#include "system/CalendarMath.h"

#include <nlohmann/json_fwd.hpp>
#include <unicode/calendar.h>

#include <concepts>
#include <optional>
#include <utility>
#include <vector>

namespace vantry {

// A record kept one per calendar day, carrying its day in `at`.
template <class T>
concept DailySample = requires(const T& sample) {
    { sample.at } -> std::convertible_to<Date>;
};

// A daily history (ascending by `at`) with a new sample considered: an empty
// history becomes the sample; a sample dated before the newest leaves the
// history as it is; one on a later calendar day is appended (the newest
// `capacity` kept); one on the newest sample's day takes its place.
template <DailySample T>
std::vector<T> appendingDaily(const T& sample, std::vector<T> history, std::size_t capacity,
                              const icu::Calendar& calendar) {
    if (history.empty()) return {sample};
    const Date newest = history.back().at;
    if (sample.at < newest) return history;
    if (isSameDay(sample.at, newest, calendar)) {
        history.pop_back();
        const std::size_t keep = capacity > 0 ? capacity - 1 : 0;
        if (history.size() > keep) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));
        history.push_back(sample);
        return history;
    }
    history.push_back(sample);
    if (history.size() > capacity) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(capacity));
    return history;
}

// One day's concern value of a reading that is judged against what is usual
// for this machine (higher is worse).
struct BaselineDay {
    Date at{};
    double concern = 0;
    friend bool operator==(const BaselineDay&, const BaselineDay&) = default;
};

// {"at": seconds since 2001-01-01 00:00:00 UTC, "concern": number}; unknown
// keys are ignored; a missing key throws from from_json.
void to_json(nlohmann::json& json, const BaselineDay& day);
void from_json(const nlohmann::json& json, BaselineDay& day);

// What is usual: the last four weeks of daily values give a band (25th to
// 75th percentile) and a median, once at least seven days are known.
namespace Usual {

inline constexpr int kWindowDays = 28;
inline constexpr std::size_t kMinimumDays = 7;

struct Standing {
    enum class Kind { learning, usual, better, worse };
    Kind kind = Kind::learning;
    int days = 0;  // with learning: the days known so far

    static Standing learning(int days) { return {Kind::learning, days}; }
    static Standing usual() { return {Kind::usual, 0}; }
    static Standing better() { return {Kind::better, 0}; }
    static Standing worse() { return {Kind::worse, 0}; }
    friend bool operator==(const Standing&, const Standing&) = default;
};

// Today and the 27 days before it, as the instants [from, to). The calendar
// work is what costs, so a pass that judges several readings finds the
// window once. Unbounded when the calendar cannot place today: every entry
// counts then.
struct Window {
    std::optional<std::pair<Date, Date>> bounds;
    friend bool operator==(const Window&, const Window&) = default;
};
Window window(Date now, const icu::Calendar& calendar);

// What one reading's recent days give: how many there are, and the band and
// median once there are enough.
struct Band {
    int days = 0;
    std::optional<std::pair<double, double>> quartiles;
    std::optional<double> median;
    friend bool operator==(const Band&, const Band&) = default;
};
Band band(const std::vector<BaselineDay>& days, const Window& window);

// The entries of today and the 27 days before it, in their given order.
std::vector<BaselineDay> recentDays(const std::vector<BaselineDay>& days, const Window& window);
std::vector<BaselineDay> recentDays(const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar);
std::optional<std::pair<double, double>> quartiles(const std::vector<BaselineDay>& days, Date now,
                                                    const icu::Calendar& calendar);
std::optional<double> median(const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar);
// Linear interpolation between neighbours of an ascending array.
double percentile(const std::vector<double>& ascending, double p);

// Today's concern against the band: learning, better (below), worse (above)
// or usual (on an edge included).
Standing standing(double concern, const Band& band);
Standing standing(double concern, const std::vector<BaselineDay>& days, Date now, const icu::Calendar& calendar);

}  // namespace Usual

struct UsualReading {
    double concern = 0;
    std::optional<double> usual;  // the median; nothing while learning
    Usual::Standing standing;
    friend bool operator==(const UsualReading&, const UsualReading&) = default;
};

}  // namespace vantry

/*
 * Maps the time ranges to their stored names, shown texts and lengths, turns times into day
 * numbers, and decides which traffic belongs to no known app. The three range switches all fall
 * back to the 24-hour answer, so a value outside the enumerators gets consistent results.
 */
#include "network/NetHistoryRecords.h"

#include "base/Text.h"
#include "network/AppBandwidth.h"

#include <cmath>
#include <limits>

namespace vantry {

std::string_view rawValue(NetRange range) {
    switch (range) {
        case NetRange::fiveMin: return "fiveMin";
        case NetRange::hour: return "hour";
        case NetRange::day: return "day";
        case NetRange::week: return "week";
        case NetRange::month: return "month";
    }
    return "day";
}

std::optional<NetRange> netRangeFromRaw(std::string_view raw) {
    for (NetRange range : kAllNetRanges) {
        // Searching through rawValue keeps the two directions in step; a new range must also join
        // kAllNetRanges to be found.
        if (rawValue(range) == raw) return range;
    }
    return std::nullopt;
}

std::string_view label(NetRange range) {
    switch (range) {
        case NetRange::fiveMin: return "5 min";
        case NetRange::hour: return "1 hour";
        case NetRange::day: return "24 hours";
        case NetRange::week: return "Week";
        case NetRange::month: return "Month";
    }
    return "24 hours";
}

double windowSeconds(NetRange range) {
    switch (range) {
        case NetRange::fiveMin: return 300;
        case NetRange::hour: return 3600;
        case NetRange::day: return 86400;
        case NetRange::week: return 604800;
        case NetRange::month: return 2592000;
    }
    return 86400;
}

std::int64_t dayNumber(double secondsSince2001) {
    const double days = std::trunc(secondsSince2001 / 86400.0);
    // Written as a negation so that NaN lands here as well; casting NaN or an out-of-range double
    // to an integer is undefined. As an example, 90000 seconds gives 1.04 and so day 1.
    if (!(days > static_cast<double>(std::numeric_limits<std::int64_t>::min()))) return 0;
    if (days >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) return 0;
    return static_cast<std::int64_t>(days);
}

std::string dayKey(double secondsSince2001) { return std::to_string(dayNumber(secondsSince2001)); }

bool isUnidentifiedApp(std::string_view key, std::string_view name) {
    if (key.empty() || key == kUnidentifiedAppKey || key.starts_with("pid:")) return true;
    const auto words = splitNonEmpty(trimmedView(name, " "), ' ');
    // Exactly two words are required: "pid 42" counts as unidentified, "pid 42 helper" does not.
    if (words.size() != 2 || words[0] != "pid") return false;
    return wholeNumber<std::int32_t>(words[1], 10, PlusSign::allowed).has_value();
}

}  // namespace vantry

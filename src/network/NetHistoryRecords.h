#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The traffic history counts time in seconds since 2001-01-01 00:00:00 UTC.

// One slice of the machine-wide history.
struct NetBucket {
    double start = 0;    // beginning of the slice
    double seconds = 0;  // sampled time credited to it
    double downBytes = 0;
    double upBytes = 0;
    friend bool operator==(const NetBucket&, const NetBucket&) = default;
};

// What one app moved on one day.
struct AppDayEntry {
    std::string name;  // at its latest sample that day
    std::optional<std::string> bundlePath;
    double down = 0;
    double up = 0;
    // Of `down` and `up`, what went between this computer's own addresses.
    double localDown = 0;
    double localUp = 0;
    friend bool operator==(const AppDayEntry&, const AppDayEntry&) = default;
};

// Day key (decimal day number) to app key to entry.
using AppDays = std::map<std::string, std::map<std::string, AppDayEntry>>;

// One app's bytes over a range.
struct AppUsageTotal {
    std::string id;
    std::string name;
    std::optional<std::string> bundlePath;
    double downBytes = 0;
    double upBytes = 0;
    // Of those, the bytes that stayed on this computer.
    double localDownBytes = 0;
    double localUpBytes = 0;
    friend bool operator==(const AppUsageTotal&, const AppUsageTotal&) = default;
};

// The ranges the views offer.
enum class NetRange { fiveMin, hour, day, week, month };

inline constexpr std::array kAllNetRanges{NetRange::fiveMin, NetRange::hour, NetRange::day, NetRange::week,
                                          NetRange::month};

// "fiveMin", "hour"...
std::string_view rawValue(NetRange range);
std::optional<NetRange> netRangeFromRaw(std::string_view raw);
// The text the views name a range by, shown verbatim: "5 min", "1 hour",
// "24 hours", "Week", "Month".
std::string_view label(NetRange range);
// The span of the range in seconds (300 … 2,592,000).
double windowSeconds(NetRange range);

// The whole days since 2001-01-01 UTC of a time, truncated toward zero.
std::int64_t dayNumber(double secondsSince2001);
std::string dayKey(double secondsSince2001);

// Traffic no app can be named for: an empty key, "unidentified", a key
// beginning "pid:", or a name that is "pid" and a 32-bit number.
bool isUnidentifiedApp(std::string_view key, std::string_view name);

}  // namespace vantry

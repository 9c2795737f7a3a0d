#pragma once

#include "base/Dates.h"
#include "system/PowerLog.h"

#include <unicode/calendar.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One hour of today: the share it was awake and who held it awake.
struct AwakeHour {
    struct Share {
        std::string id;    // the holder's bundle path
        std::string name;  // the process name
        double fraction = 0;
        friend bool operator==(const Share&, const Share&) = default;
    };

    int hour = 0;  // 0-23 from the start of the day
    double awake = 0;  // 0-1
    std::vector<Share> holders;  // at most 4, largest first
    bool known = false;  // false for hours to come and hours before the log begins
    // What the shares are parts of: the whole hour, or up to now in the hour under way.
    double seconds = 3600;
    friend bool operator==(const AwakeHour&, const AwakeHour&) = default;
};

// Turns a power-log reading into today's 24 hours.
namespace AwakeDay {

// A half-open range of time.
struct Stretch {
    Date lower{};
    Date upper{};
    friend bool operator==(const Stretch&, const Stretch&) = default;
};

struct Holder {
    std::optional<std::string> path;  // the app's bundle path, when known
    std::string name;
    std::vector<Stretch> stretches;  // merged, sorted, non-overlapping
    friend bool operator==(const Holder&, const Holder&) = default;
};

// One record per hour of the day that holds `now`, in hour order; nothing
// when the log is not known. `bundlePaths` maps process names to app paths.
std::optional<std::vector<AwakeHour>> hours(const PowerLogReading& reading, Date now, const icu::Calendar& calendar,
                                            const std::map<std::string, std::string>& bundlePaths);

// Each holder's time keeping the machine awake over the known hours, in
// hours, by bundle path: a share counts for the part of its hour it covers.
std::map<std::string, double> heldHours(const std::vector<AwakeHour>& hours);

// True only when hours 0 to 5 are all known and each at least 0.9 awake.
bool awakeAllNight(const std::vector<AwakeHour>& hours);

std::vector<Holder> holders(const std::vector<AssertionHold>& holds,
                            const std::map<std::string, std::string>& bundlePaths);
std::vector<Stretch> stretches(const std::vector<AssertionHold>& holds);
// Seconds awake in a window, from events sorted by time.
double awakeSeconds(const std::vector<SleepEvent>& sortedEvents, Date start, Date end);
// Seconds of a window covered by merged stretches.
double heldSeconds(const std::vector<Stretch>& stretches, Date start, Date end);

}  // namespace AwakeDay

}  // namespace vantry
